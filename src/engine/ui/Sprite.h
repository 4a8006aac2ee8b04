#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Color.h"
#include "engine/ui/Vec2.h"

namespace eng {

/// A shape drawn from data instead of pixels.
enum class SpriteShape { None, RoundedRect, Circle };

/// Edge widths of a nine-slice sprite (left, bottom, right, top), in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const SpriteBorder&) const = default;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

/// What an image shows: either an image file (its pixels are loaded by the renderer) or a simple shape
/// described in data (a rounded rectangle or a circle, filled, with an optional border), so screens look
/// finished without binary art. Sprites are shared and never change once made.
struct Sprite {
    /// The address it was loaded from (empty for a sprite written inline in a layout).
    std::string address;
    /// The image file, resolved on disk (empty for shapes).
    std::string imagePath;
    SpriteShape shape = SpriteShape::None;
    float cornerRadius = 0;
    Color fillColor = Color::White();
    Color borderColor = Color::Clear();
    float borderWidth = 0;
    /// Natural size in pixels (0 when unknown until the renderer reads the file).
    Vec2 size;
    /// Nine-slice borders for sliced images.
    SpriteBorder border;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng
