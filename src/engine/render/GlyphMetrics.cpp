/*
 * Measures glyphs on the unhinted font at the reference size, stores the results per unit of size
 * and multiplies by the requested size. If the font does not open, the line metrics keep their
 * defaults from the header.
 */
#include "engine/render/GlyphMetrics.h"

#include <SDL_ttf.h>

#include "engine/core/Utf8.h"
#include "engine/render/FontLibrary.h"

namespace eng {

GlyphMetrics::GlyphMetrics(FontLibrary& fonts) : fonts_(fonts) {
    if (TTF_Font* f = fonts_.GetUnhinted(kReferenceSize, FontStyle::Normal)) {
        lineSkip_ = static_cast<float>(TTF_FontLineSkip(f)) / kReferenceSize;
        ascent_ = static_cast<float>(TTF_FontAscent(f)) / kReferenceSize;
        // SDL_ttf reports the descent as a negative number.
        descent_ = static_cast<float>(-TTF_FontDescent(f)) / kReferenceSize;
    }
}

float GlyphMetrics::Advance(char32_t cp, float size, FontStyle style) const {
    // Control characters and zero-width marks take no room.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x200B || cp == 0xFEFF) return 0;
    // The style takes the low two bits, so its values must stay within 0 to 3 or keys would
    // collide.
    uint32_t key = static_cast<uint32_t>(cp) << 2 | static_cast<uint32_t>(style);
    auto it = advances_.find(key);
    if (it == advances_.end()) {
        int advance = 0;
        TTF_Font* f = fonts_.GetUnhinted(kReferenceSize, style);
        // A failed measurement is cached as 0 too, so it is not tried again.
        if (!f ||
            TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
            advance = 0;
        // An advance of 32 is stored as 0.5 and gives 20 at size 40.
        it = advances_.emplace(key, static_cast<float>(advance) / kReferenceSize).first;
    }
    return it->second * size;
}

bool GlyphMetrics::HasGlyph(char32_t cp) const {
    TTF_Font* f = fonts_.GetUnhinted(kReferenceSize, FontStyle::Normal);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

float GlyphMetrics::MeasureWidth(std::string_view utf8, float size, FontStyle style) const {
    float width = 0;
    for (size_t pos = 0; pos < utf8.size();) width += Advance(Utf8::Next(utf8, pos), size, style);
    return width;
}

}  // namespace eng
