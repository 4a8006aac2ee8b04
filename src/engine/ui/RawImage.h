#pragma once
#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace eng {

/// A texture drawn in the rectangle (head pictures): loaded pixels, or the address of a picture the renderer
/// loads; uvRect is the part shown (0..1).
class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0, 0, 1, 1};
    /// Pixel size of the texture once known (the renderer or the loader sets it; 0 when unknown).
    Vec2 textureSize;
    /// Pixels loaded by the game (head pictures); drawn instead of the address when set. Copies of the
    /// object keep only the address.
    std::shared_ptr<const Texture2D> textureData;

    /// Shows loaded pixels and takes their size.
    void SetTexture(std::shared_ptr<const Texture2D> data) {
        textureData = std::move(data);
        if (textureData)
            textureSize = {static_cast<float>(textureData->Width()),
                           static_cast<float>(textureData->Height())};
    }
};

}  // namespace eng
