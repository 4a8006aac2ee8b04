// layoutfmt [--check] [folder...]: rewrites every layout and scene file under the folders (the asset folder
// when none is given) into the compact layout form; --check only lists the files that are not in it.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/DevComponentTypes.h"
#include "engine/core/Engine.h"
#include "engine/ui/LayoutFormat.h"

namespace {

// Binary mode keeps line endings as they are on disk, so main's comparison with the formatted text
// is byte for byte.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the whole text to a sibling file and then renames it over the target, so a write that
// fails partway leaves the old layout intact.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    auto temp = path;
    // += appends to the file name without a separator, so menu.txt becomes menu.txt.part in the
    // same folder, which keeps the rename within one file system.
    temp += ".part";
    {
        // The inner block closes this stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing here brings out errors in buffered output while the target is still untouched.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (arg == "--help" || arg == "-h") {
            std::printf("usage: layoutfmt [--check] [folder...]\n");
            return 0;
        } else
            folders.emplace_back(arg);
    }
    if (folders.empty()) folders.emplace_back(POEM_ASSET_DIR);

    eng::Engine engine;
    DevComponentTypes::RegisterAll();
    int failures = 0, changed = 0, files = 0;
    for (auto& folder : folders) {
        for (auto& path : eng::LayoutFormat::LayoutFiles(folder)) {
            ++files;
            std::string text = ReadFile(path);
            std::string formatted;
            try {
                // A throw skips only this file; the count makes the final exit code 1.
                formatted = eng::LayoutFormat::Format(text, path.string());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "layoutfmt: %s\n", e.what());
                ++failures;
                continue;
            }
            // Files already in form are never written, so a second run leaves them alone.
            if (formatted == text) continue;
            ++changed;
            if (check) {
                std::printf("not in the layout form: %s\n", path.string().c_str());
            } else if (!WriteFile(path, formatted)) {
                std::fprintf(stderr, "layoutfmt: cannot write %s\n", path.string().c_str());
                ++failures;
            } else {
                std::printf("formatted %s\n", path.string().c_str());
            }
        }
    }
    std::printf("layoutfmt: %d layout files, %d %s\n", files, changed, check ? "to format" : "rewritten");
    // The || binds before the ?:, so with no failures and 3 files to format, --check returns 1 and
    // a rewriting run returns 0.
    return failures || (check && changed) ? 1 : 0;
}
