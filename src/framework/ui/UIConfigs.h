#pragma once
#include <map>

#include "framework/ui/UIConfig.h"

/// The table of screen keys: address and layer per key, filled once before first use.
class UIConfigs {
public:
    /// The row of a key, or nullptr when the key has none.
    static const UIConfig* GetUIConfig(int uiKey);
    /// Every row by key.
    static const std::map<int, UIConfig>& dataDict();

private:
    static void AddUIConfig(std::map<int, UIConfig>& dict, int uiKey, const char* uiResName, UILayer uiLayer);
};
