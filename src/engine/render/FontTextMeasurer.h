#pragma once
#include "engine/render/GlyphMetrics.h"
#include "engine/ui/TextMeasurer.h"

namespace eng {

/// Text layout metrics from the real font (SDL2_ttf through GlyphMetrics); install it with
/// TextMeasurer::SetCurrent when a renderer with fonts is up.
class FontTextMeasurer : public TextMeasurer {
public:
    /// Reads from metrics that must outlive it.
    explicit FontTextMeasurer(const GlyphMetrics& metrics) : metrics_(metrics) {}
    float Advance(char32_t cp, int fontSize, FontStyle style) const override {
        return metrics_.Advance(cp, static_cast<float>(fontSize), style);
    }
    float LineHeight(int fontSize, FontStyle) const override {
        return metrics_.LineHeight(static_cast<float>(fontSize));
    }
    float Ascent(int fontSize, FontStyle) const override {
        return metrics_.Ascent(static_cast<float>(fontSize));
    }

private:
    const GlyphMetrics& metrics_;
};

}  // namespace eng
