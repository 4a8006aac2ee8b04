#pragma once
#include "engine/ui/EnumTable.h"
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

ENG_ENUM_TABLE(FontStyle, {FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"})
ENG_ENUM_TABLE(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
               {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
               {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
               {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
               {TextAnchor::LowerRight, "LowerRight"})
ENG_ENUM_TABLE(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"},
               {HorizontalWrapMode::Overflow, "Overflow"})
ENG_ENUM_TABLE(VerticalWrapMode, {VerticalWrapMode::Truncate, "Truncate"},
               {VerticalWrapMode::Overflow, "Overflow"})

}  // namespace eng
