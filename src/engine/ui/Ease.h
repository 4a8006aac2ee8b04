/*
 * Names the easing curves for layouts and evaluates them. Each curve gives 0 at t = 0 and 1 at t =
 * 1, up to float rounding, and t is not clamped here, so callers keep it in range.
 */
#pragma once
#include "engine/ui/EnumTable.h"

namespace eng {

/// Easing curves of tweens.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };
ENG_ENUM_TABLE(Ease, {Ease::Linear, "Linear"}, {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"},
               {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
               {Ease::InOutCubic, "InOutCubic"}, {Ease::OutBack, "OutBack"})

/// The eased progress for a linear progress t from 0 to 1.
inline float ApplyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Both halves meet at t = 0.5: the second gives -1 + 3 * 0.5 = 0.5.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            // Overshoots before settling: at t = 0.5, u is -0.5 and the result is 1 - 0.338 +
            // 0.425, about 1.09.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace eng
