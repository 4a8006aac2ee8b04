#pragma once
#include <string>

#include "framework/ui/UILayer.h"

/// One screen key: its layout address and its layer.
struct UIConfig {
    /// The key (a UIEnums value).
    int uiKey = 0;
    /// Asset address of the panel's layout.
    std::string uiResName;
    UILayer uiLayer = UILayer::Panel;
};
