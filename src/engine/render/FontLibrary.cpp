/*
 * Reads one font file into memory and opens it at whatever pixel size, style and hinting callers
 * ask for, keeping each result for reuse. Opening goes from the optional FontConfig resource to a
 * path and face index, then through Open, which loads the bytes, starts SDL_ttf and proves the
 * font with a trial size. Both getters end in OpenAt, which shares one cache and one byte buffer.
 * The library owns the returned fonts and closes them in its destructor, so callers must not close
 * them or use them after it is gone.
 */
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {

int SdlStyle(FontStyle style) {
    return style == FontStyle::Bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
}

struct FontSettings {
    std::filesystem::path path = FontLibrary::kDefaultPath;
    int faceIndex = 0;
};

FontSettings ReadSettings() {
    FontSettings settings;
    auto text = Resources::LoadText("FontConfig");
    if (!text) return settings;
    // With exceptions turned off, bad JSON comes back as a discarded value, so a broken config
    // falls back to the defaults.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("FontConfig is not a JSON object; using {0}", settings.path.string());
        return settings;
    }
    if (auto it = json.find("font"); it != json.end() && it->is_string() && !it->get<std::string>().empty())
        settings.path = it->get<std::string>();
    if (auto it = json.find("faceIndex"); it != json.end() && it->is_number_integer())
        settings.faceIndex = std::max(0, it->get<int>());
    return settings;
}

}  // namespace

std::filesystem::path FontLibrary::ConfiguredPath() {
    return ReadSettings().path;
}

std::unique_ptr<FontLibrary> FontLibrary::OpenConfigured(std::string& error) {
    auto settings = ReadSettings();
    return Open(settings.path, error, settings.faceIndex);
}

std::unique_ptr<FontLibrary> FontLibrary::Open(const std::filesystem::path& path, std::string& error,
                                               int faceIndex) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "font file not found: " + path.string() +
                " (install the Debian package fonts-wqy-microhei, or name another font as \"font\" in "
                "assets/Resources/FontConfig.json)";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "cannot read the font file " + path.string();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    // From here the destructor balances TTF_Init, including on the failed trial below, where the
    // error text is built before the library is destroyed.
    std::unique_ptr<FontLibrary> library(new FontLibrary(path, std::move(bytes), faceIndex));
    if (!library->Get(16, FontStyle::Normal)) {
        error = "not a usable font: " + path.string() + " (" + TTF_GetError() + ")";
        return nullptr;
    }
    return library;
}

FontLibrary::FontLibrary(std::filesystem::path path, std::vector<uint8_t> bytes, int faceIndex)
    : path_(std::move(path)), bytes_(std::move(bytes)), faceIndex_(faceIndex) {}

FontLibrary::~FontLibrary() {
    // Fonts close before TTF_Quit and while bytes_ still exists, because they read from that
    // buffer.
    for (auto& [_, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    TTF_Quit();  // balances the TTF_Init of Open; SDL_ttf counts them
}

TTF_Font* FontLibrary::Get(int pixelSize, FontStyle style) {
    return OpenAt(pixelSize, style, true);
}

TTF_Font* FontLibrary::GetUnhinted(int pixelSize, FontStyle style) {
    return OpenAt(pixelSize, style, false);
}

TTF_Font* FontLibrary::OpenAt(int pixelSize, FontStyle style, bool hinted) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // Bit 0 holds hinting, bits 1 and 2 the style, and the size starts at bit 3. Size 16 with
    // style value 0 gives 129 hinted and 128 unhinted. A style value above 3 would run into the
    // size bits.
    uint32_t key =
        static_cast<uint32_t>(pixelSize) << 3 | static_cast<uint32_t>(style) << 1 | (hinted ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // The stream does not copy bytes_, so the buffer must stay unchanged while fonts are open. The
    // argument 1 below makes SDL_ttf close the stream, even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, faceIndex_) : nullptr;
    if (font) {
        TTF_SetFontStyle(font, SdlStyle(style));
        // Runs are measured as the sum of their advances, so kerning stays off when drawing too.
        TTF_SetFontKerning(font, 0);
        TTF_SetFontHinting(font, hinted ? TTF_HINTING_LIGHT_SUBPIXEL : TTF_HINTING_NONE);
    } else {
        Log::Error("Font {0} cannot be opened at size {1}: {2}", path_.string(), pixelSize, TTF_GetError());
    }
    // A null result is cached too, so a failing combination is logged once and not retried.
    fonts_.emplace(key, font);
    return font;
}

}  // namespace eng
