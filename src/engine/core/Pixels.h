#pragma once

namespace eng {

/// A point in output pixels (x right, y down).
struct RenderPoint {
    float x = 0;
    float y = 0;
    constexpr bool operator==(const RenderPoint&) const = default;
};

/// A size in pixels.
struct RenderSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const RenderSize&) const = default;
};

}  // namespace eng
