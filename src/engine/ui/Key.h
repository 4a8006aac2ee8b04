#pragma once
#include <cstdint>

namespace eng {

/// Keyboard keys; the values are SDL key codes, so the SDL input source converts by a cast. Letters and
/// digits are their lower-case ASCII codes (Key('a')).
enum class Key : int32_t {
    Unknown = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    Right = 0x4000004F,
    Left = 0x40000050,
    Down = 0x40000051,
    Up = 0x40000052,
    Home = 0x4000004A,
    End = 0x4000004D,
    KeypadEnter = 0x40000058,
    F1 = 0x4000003A,
    AndroidBack = 0x4000010E,
};

}  // namespace eng
