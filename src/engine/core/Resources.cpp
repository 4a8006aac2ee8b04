/*
 * Keeps one asset folder for the whole process and reads files from it in full. The folder is
 * settled on first use and can be replaced later; LoadText builds its candidate paths on it and
 * hands each to ReadFile, which answers an empty optional on failure.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef POEM_ASSET_DIR
#define POEM_ASSET_DIR "assets"
#endif

namespace eng {
namespace {
std::filesystem::path& Root() {
    // The initializer runs once, so a later change of POEM_ASSETS has no effect; an empty variable
    // counts as unset.
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("POEM_ASSETS"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(POEM_ASSET_DIR);
    }();
    return root;
}
}  // namespace

const std::filesystem::path& Resources::AssetRoot() {
    return Root();
}
void Resources::SetAssetRoot(std::filesystem::path root) {
    Root() = std::move(root);
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    // Names are plain words; anything that could climb out of the folder is refused.
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') return std::nullopt;
    auto dir = AssetRoot() / "Resources";
    // The first readable file wins, so a.json hides a.txt for the name "a".
    for (const char* ext : {".json", ".txt", ""}) {
        if (auto text = ReadFile(dir / (std::string(name) + ext))) return text;
    }
    return std::nullopt;
}

}  // namespace eng
