#pragma once
#include <functional>

/// What the fortune store is opened with.
struct UIFortuneStorePanelData {
    /// Runs when the store is left by its back button (may be empty).
    std::function<void()> onCloseCallback;
};
