#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontStyle.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

/// The game's font file (a Chinese font with Latin letters), kept in memory and opened at each
/// pixel size and style it is asked for.
class FontLibrary {
public:
    /// Where Debian's fonts-wqy-microhei puts its font.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    /// The font file the settings name: "font" (and "faceIndex") of the text resource "FontConfig",
    /// else the default path.
    static std::filesystem::path ConfiguredPath();
    /// Opens a font file; nothing and a clear reason when it is missing or not a font.
    static std::unique_ptr<FontLibrary> Open(const std::filesystem::path& path, std::string& error,
                                             int faceIndex = 0);
    /// Opens the font the settings name.
    static std::unique_ptr<FontLibrary> OpenConfigured(std::string& error);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font at a pixel size (clamped to 1..1024) and style, opened on first use; null only when
    /// the file cannot be opened at that size.
    TTF_Font* Get(int pixelSize, FontStyle style);
    /// The same with hinting off, for measuring (advances then scale linearly with the size).
    TTF_Font* GetUnhinted(int pixelSize, FontStyle style);
    const std::filesystem::path& Path() const { return path_; }
    /// Fonts opened so far.
    size_t OpenCount() const { return fonts_.size(); }

private:
    FontLibrary(std::filesystem::path path, std::vector<uint8_t> bytes, int faceIndex);
    TTF_Font* OpenAt(int pixelSize, FontStyle style, bool hinted);

    std::filesystem::path path_;
    std::vector<uint8_t> bytes_;  // the fonts read their outlines from here
    int faceIndex_;
    std::unordered_map<uint32_t, TTF_Font*> fonts_;
};

}  // namespace eng
