#pragma once
#include "engine/ui/FontStyle.h"

namespace eng {

/// Where the lines of a text sit in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Whether lines wrap at the rectangle's width or run past it.
enum class HorizontalWrapMode { Wrap, Overflow };
/// Whether lines below the rectangle are dropped or drawn past it.
enum class VerticalWrapMode { Truncate, Overflow };

}  // namespace eng
