#pragma once
#include <cstdint>
#include <memory>

#include "engine/ui/TextStyle.h"

namespace eng {

/// Glyph metrics for text layout. The renderer plugs in one backed by its fonts; headless runs use
/// DefaultTextMeasurer, so layouts are the same on every machine.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    /// Horizontal advance of a code point, in UI units.
    virtual float Advance(char32_t cp, int fontSize, FontStyle style) const = 0;
    /// Distance between two baselines at line spacing 1.
    virtual float LineHeight(int fontSize, FontStyle style) const = 0;
    /// Distance from a line's top to its baseline.
    virtual float Ascent(int fontSize, FontStyle style) const = 0;

    /// The measurer in use.
    static const TextMeasurer& Current();
    /// Replaces the measurer in use (nullptr: back to the default); cached text layouts are redone.
    static void SetCurrent(std::shared_ptr<const TextMeasurer> measurer);
    /// Changes whenever the measurer in use changes (layout caches compare it).
    static uint64_t Generation();
};

/// Deterministic metrics without fonts: CJK and full-width characters 1.0 em, everything else 0.55 em
/// (0.6 em in bold), control characters 0; lines 1.2 em apart with the baseline 0.9 em below the top.
class DefaultTextMeasurer : public TextMeasurer {
public:
    float Advance(char32_t cp, int fontSize, FontStyle style) const override;
    float LineHeight(int fontSize, FontStyle style) const override { return fontSize * 1.2f; }
    float Ascent(int fontSize, FontStyle style) const override { return fontSize * 0.9f; }
};

}  // namespace eng
