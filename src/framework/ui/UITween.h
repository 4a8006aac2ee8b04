#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vec2.h"

/// The screens' two tweens: a canvas group's alpha and a rect transform's anchored position, each moving
/// from its current value to an end value over seconds of engine time (ease-out), one step per frame from
/// the frame after it starts. A tween belongs to its target and stops when the target goes.
class UITween {
public:
    /// Fades a canvas group's alpha to `to`.
    static void FadeAlpha(eng::CanvasGroup* group, float to, double duration);
    /// Moves a rect transform's anchored position to `to` (no rounding to whole units).
    static void MoveAnchored(eng::RectTransform* rect, eng::Vec2 to, double duration);
};
