#pragma once
#include "engine/core/Component.h"

namespace eng {

/// Clips the graphics below it to its own rectangle, for drawing and for pointer hits (scroll viewports).
class RectMask2D : public Component {};

}  // namespace eng
