#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

/// A texture drawn in the rectangle (head pictures): the texture's address or file path, and the part of
/// it shown (uvRect, 0..1).
class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0, 0, 1, 1};
    /// Pixel size of the texture once known (the renderer or the loader sets it; 0 when unknown).
    Vec2 textureSize;
};

}  // namespace eng
