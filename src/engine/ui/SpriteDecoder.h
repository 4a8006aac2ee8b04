#pragma once
#include "engine/assets/AssetDecoder.h"
#include "engine/ui/Sprite.h"

namespace eng {

/// Sprites through Assets::Load<Sprite>: a JSON shape description, or an image file (its path is kept and
/// the renderer reads the pixels).
template <>
struct AssetDecoder<Sprite> {
    static std::shared_ptr<Sprite> Decode(const std::string& address, std::vector<uint8_t> bytes);
};

}  // namespace eng
