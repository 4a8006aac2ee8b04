#pragma once
#include <cstdint>
#include <string>

namespace eng {

/// One input event from the platform, in output pixels from the top-left corner (y down).
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, Text, Quit };
    Kind kind = Kind::PointerMove;
    float x = 0;  ///< pointer position (wheel events: where the pointer is)
    float y = 0;
    float wheelX = 0;  ///< wheel steps; y positive away from the user
    float wheelY = 0;
    int32_t key = 0;     ///< SDL key code of a key event
    std::string text{};  ///< UTF-8 typed text
};

}  // namespace eng
