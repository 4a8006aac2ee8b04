#pragma once
#include "engine/core/Component.h"

namespace eng {

/// Lets the pointer hit the graphics of the canvas on its object; switch it off (SetEnabled(false)) and
/// that canvas stops taking input while it still draws.
class GraphicRaycaster : public Component {};

}  // namespace eng
