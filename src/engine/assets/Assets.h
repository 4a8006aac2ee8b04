#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetInstantiator.h"
#include "engine/core/Ref.h"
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
    /// Roots searched in order: added roots first, then eng::Resources::AssetRoot(). Adding a root that
    /// is already in the list does nothing.
    static void AddSearchRoot(std::filesystem::path root);
    static void ClearSearchRoots();
    /// The file an address names, or nothing. Addresses that climb out of a root are refused.
    static std::optional<std::filesystem::path> Resolve(std::string_view address);

    /// Loads an asset's bytes; the task fails with AssetNotFound for an unknown address.
    static Task<std::vector<uint8_t>> LoadBytes(std::string address);
    /// Loads an asset as text.
    static Task<std::string> LoadText(std::string address);

    /// Loads and decodes an asset of type T (see AssetDecoder): read and decoded on a worker, completed on
    /// the main thread. Fails with AssetNotFound for an unknown address and AssetDecodeError for bad bytes.
    /// Every call loads anew; nothing is cached.
    template <class T>
    static Task<std::shared_ptr<T>> Load(std::string address) {
        TaskSource<std::shared_ptr<T>> source;
        auto task = source.GetTask();
        RunOnWorker(
            std::move(address), [source](const std::string& addr, std::optional<std::vector<uint8_t>> bytes) {
                if (!bytes)
                    return Completion([source, addr]() mutable { source.SetException(AssetNotFound(addr)); });
                try {
                    std::shared_ptr<T> asset = AssetDecoder<T>::Decode(addr, std::move(*bytes));
                    return Completion([source, asset]() mutable { source.SetResult(asset); });
                } catch (...) {
                    return Completion(
                        [source, error = std::current_exception()]() mutable { source.SetError(error); });
                }
            });
        return task;
    }

    /// Installs the builder of layouts (the UI toolkit's); nullptr removes it.
    static void SetInstantiator(std::shared_ptr<AssetInstantiator> instantiator);
    /// Loads the layout at `address` and builds it under `parent` (a new root when none) on the main thread.
    /// Yields an empty handle when the layout builds nothing or the parent is gone by then; fails with
    /// AssetNotFound for an unknown address, and with std::logic_error when no instantiator is installed.
    static Task<Ref<GameObject>> InstantiateAsync(std::string address, GameObject* parent = nullptr);

    /// The same, at once on the calling thread (tools and tests).
    static std::optional<std::vector<uint8_t>> LoadBytesNow(std::string_view address);
    static std::optional<std::string> LoadTextNow(std::string_view address);

private:
    using Completion = std::function<void()>;
    /// Reads the address on a worker, lets `work` turn the bytes into a completion there, and runs that
    /// completion on the main thread.
    static void RunOnWorker(
        std::string address,
        std::function<Completion(const std::string&, std::optional<std::vector<uint8_t>>)> work);
};

}  // namespace eng
