#pragma once
#include <functional>

/// What the rank quit dialog does: leave rank mode, or play on (either may be empty).
class UIRankEndQuitMsgPanelData {
public:
    std::function<void()> onQuitCallback;
    std::function<void()> onContinuePlayCallback;
};
