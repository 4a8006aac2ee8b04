#pragma once
#include <functional>

/// What the money store would be opened with; nothing reads it.
struct UIStorePanelData {
    std::function<void()> onStorePanelClosed;
};
