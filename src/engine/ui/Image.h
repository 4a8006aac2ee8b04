#pragma once
#include "engine/ui/EnumTable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"

namespace eng {

/// How an image covers its rectangle.
enum class ImageType { Simple, Sliced, Filled };
/// How a filled image grows with its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial360 };
ENG_ENUM_TABLE(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"},
               {ImageType::Filled, "Filled"})
ENG_ENUM_TABLE(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
               {FillMethod::Radial360, "Radial360"})

/// A sprite (or a plain colour without one) drawn in the rectangle: stretched, nine-sliced, or filled
/// by fillAmount from 0 to 1 (bars, radial timers and stars). fillOrigin: horizontal 0 left, 1 right;
/// vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    /// Keeps the sprite's aspect ratio inside the rectangle (simple and filled images).
    bool preserveAspect = false;

    void SetSprite(SpritePtr s) { sprite = std::move(s); }
    /// The triangles to draw for a local rectangle, coloured with the given vertex colour.
    UiMesh BuildMesh(const Rect& rect, Color vertexColor) const;
    /// The same into a mesh whose storage is reused (the renderer's per-frame path).
    void BuildMesh(const Rect& rect, Color vertexColor, UiMesh& out) const;
    /// The same for the current rectangle and colour.
    UiMesh BuildMesh() const;
};

}  // namespace eng
