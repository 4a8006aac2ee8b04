#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"

namespace eng {

/// Thrown into a load task when an address names no asset.
class AssetNotFound : public std::runtime_error {
public:
    explicit AssetNotFound(const std::string& address)
        : std::runtime_error("asset not found: " + address), address_(address) {}
    const std::string& Address() const { return address_; }

private:
    std::string address_;
};

/// Assets by address ("ConfigBytes/PoemConfig", "UI/UIMainPanel"): files under the asset roots, found by
/// the address with or without one of the known extensions. Loads read on a worker thread and complete
/// on the main thread.
class Assets {
public:
    /// Roots searched in order: added roots first, then eng::Resources::AssetRoot().
    static void AddSearchRoot(std::filesystem::path root);
    static void ClearSearchRoots();
    /// The file an address names, or nothing. Addresses that climb out of a root are refused.
    static std::optional<std::filesystem::path> Resolve(std::string_view address);

    /// Loads an asset's bytes; the task fails with AssetNotFound for an unknown address.
    static Task<std::vector<uint8_t>> LoadBytes(std::string address);
    /// Loads an asset as text.
    static Task<std::string> LoadText(std::string address);

    /// The same, at once on the calling thread (tools and tests).
    static std::optional<std::vector<uint8_t>> LoadBytesNow(std::string_view address);
    static std::optional<std::string> LoadTextNow(std::string_view address);
};

}  // namespace eng
