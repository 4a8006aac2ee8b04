#pragma once
#include <cstdint>

#include "engine/core/Pixels.h"

namespace eng {

/// An 8-bit RGBA colour as the render devices take it.
struct RenderColor {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr bool operator==(const RenderColor&) const = default;
    /// The colour with its alpha multiplied by a factor from 0 to 1.
    constexpr RenderColor Faded(float alpha) const {
        float v = a * (alpha < 0 ? 0 : alpha > 1 ? 1 : alpha);
        return {r, g, b, static_cast<uint8_t>(v + 0.5f)};
    }
};

/// An axis-aligned rectangle in output pixels: top-left corner and size.
struct RenderRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    constexpr bool operator==(const RenderRect&) const = default;
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
};

/// One corner of a triangle: position, colour and texture coordinate (0 to 1).
struct RenderVertex {
    RenderPoint position;
    RenderColor color;
    RenderPoint uv;
};

/// What a device was asked to draw since its counters were last reset.
struct RenderStats {
    long frames = 0;
    long framesShown = 0;    ///< frames drawn and shown
    long framesSkipped = 0;  ///< frames that repeated the picture on show and were neither drawn nor shown
    long fillRects = 0;
    long outlineRects = 0;
    long quads = 0;
    long textureDraws = 0;
    long geometryDraws = 0;
    long vertices = 0;
    long clipChanges = 0;
    long texturesCreated = 0;
    long screenshots = 0;
    long drawsHidden = 0;       ///< kept draws dropped unseen under a later opaque fill
    long fillPixelsHidden = 0;  ///< pixels of kept translucent fills left out under a later opaque fill

    /// Every draw call of any kind.
    long DrawCalls() const { return fillRects + outlineRects + quads + textureDraws + geometryDraws; }
};

}  // namespace eng
