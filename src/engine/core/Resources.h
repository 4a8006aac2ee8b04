#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// The game's asset folder and the built-in text resources in it.
class Resources {
public:
    /// The asset folder: --assets, else $POEM_ASSETS, else the folder the build was made from.
    static const std::filesystem::path& AssetRoot();
    static void SetAssetRoot(std::filesystem::path root);

    /// A built-in text resource by name: assets/Resources/<name>.json, .txt or the bare name.
    static std::optional<std::string> LoadText(std::string_view name);

    /// Reads a whole file; nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

}  // namespace eng
