#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;
class RectTransform;

/// Something drawn in its rect transform's rectangle: a colour, a switch for pointer hits, and a tint
/// that controls (buttons, toggles) set for their pressed and disabled looks.
class Graphic : public Component {
public:
    Color color = Color::White();
    /// Whether the pointer can hit it.
    bool raycastTarget = true;
    /// Multiplied into the colour when drawn; set by control transitions.
    Color tint = Color::White();

    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas on or above the object.
    Canvas* GetCanvas() const;
    /// Whether a point in local space counts as a hit (the whole rectangle by default).
    virtual bool HitTest(Vec2 local, const Rect& rect) const { return rect.Contains(local); }
};

}  // namespace eng
