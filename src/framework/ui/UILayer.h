#pragma once
#include "engine/ui/EnumTable.h"

/// The layers panels live on, drawn in this order; only Panel and Popup carry panels.
enum class UILayer : int {
    Panel = 0,
    Constant = 1,
    Popup = 2,
    Highest = 3,
};

namespace eng {
ENG_ENUM_TABLE(UILayer, {UILayer::Panel, "Panel"}, {UILayer::Constant, "Constant"}, {UILayer::Popup, "Popup"},
               {UILayer::Highest, "Highest"})
}  // namespace eng
