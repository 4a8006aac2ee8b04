#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/ui/FontStyle.h"

namespace eng {

class FontLibrary;

/// Font metrics for text layout, in the units of the requested size (a size-40 text measures in the
/// same units as its size). Measured once, unhinted, at a reference size and scaled linearly, so a
/// layout does not change with the window's pixel density.
class GlyphMetrics {
public:
    /// The size glyphs are measured at.
    static constexpr int kReferenceSize = 64;

    /// Reads from a font library that must outlive it.
    explicit GlyphMetrics(FontLibrary& fonts);

    /// How far the pen moves after a code point at a size and style (0 for control characters).
    float Advance(char32_t codePoint, float size, FontStyle style = FontStyle::Normal) const;
    /// Whether the font has a glyph of its own for the code point.
    bool HasGlyph(char32_t codePoint) const;
    /// The width of a UTF-8 text on one line (sum of its advances).
    float MeasureWidth(std::string_view utf8, float size, FontStyle style = FontStyle::Normal) const;
    /// Distance between the baselines of two lines.
    float LineHeight(float size) const { return lineSkip_ * size; }
    /// Height above the baseline.
    float Ascent(float size) const { return ascent_ * size; }
    /// Depth below the baseline (positive).
    float Descent(float size) const { return descent_ * size; }
    /// Advances measured so far.
    size_t CachedGlyphs() const { return advances_.size(); }

private:
    FontLibrary& fonts_;
    float lineSkip_ = 1.2f;  // per unit of size
    float ascent_ = 1.0f;
    float descent_ = 0.2f;
    mutable std::unordered_map<uint32_t, float> advances_;  // per unit of size, keyed by code point and style
};

}  // namespace eng
