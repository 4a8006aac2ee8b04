#pragma once
#include <functional>
#include <string>

/// What the item-lacking dialog is opened with.
struct UILowPropertyMsgPanelData {
    std::string msg;
    /// The lacking item (an ItemId).
    int itemId = 0;
    /// The free-use button's action (callers show a rewarded video and go on when it completes).
    std::function<void()> getFreeCallback;
    /// The store button's action (callers open the fortune store).
    std::function<void()> toStoreCallback;
    /// The close button's action.
    std::function<void()> closeCallback;
};
