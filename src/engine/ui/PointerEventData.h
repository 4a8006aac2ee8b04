#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Vec2.h"

namespace eng {

class GameObject;

/// What a pointer handler learns about one pointer event. Positions are world (canvas screen) units:
/// pixels from the lower-left corner of the screen, y up.
struct PointerEventData {
    Vec2 position;       ///< where the pointer is now
    Vec2 delta;          ///< movement since the last event
    Vec2 pressPosition;  ///< where it went down
    Vec2 scrollDelta;    ///< wheel movement (y up = away from the user)
    GameObject* pointerCurrentRaycast =
        nullptr;  ///< the object under the pointer (non-owning, this event only)
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace eng
