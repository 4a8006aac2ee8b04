#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/ui/Json.h"
#include "engine/ui/Sprite.h"

namespace eng {

/// Sprites by address: an image file ("Sprites/Icon" finds "Sprites/Icon.png") or a shape description in
/// JSON ("Sprites/Button" finds "Sprites/Button.json"). Loaded once and kept, like every asset.
class SpriteLibrary {
public:
    /// The sprite at an address; throws std::runtime_error naming the address when it is missing or its
    /// description is malformed.
    static SpritePtr Get(std::string_view address);
    /// A sprite from a JSON description text (the shape format); throws std::runtime_error when malformed.
    static Sprite Parse(std::string_view json, std::string address = {});
    /// A sprite from a parsed description; throws std::runtime_error when malformed.
    static Sprite FromJson(const Json& json, std::string address = {});
    /// The description of a sprite (the inverse of FromJson).
    static Json ToJson(const Sprite& sprite);
    /// Forgets every loaded sprite (tests that swap asset roots).
    static void Clear();
};

}  // namespace eng
