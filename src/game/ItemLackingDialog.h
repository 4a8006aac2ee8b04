#pragma once
#include <functional>

/// The dialog the rank and match controllers open when an item is lacking: the message, the item, the way to
/// the fortune store, and a rewarded video that goes on without paying only for a completed view.
class ItemLackingDialog {
public:
    static void Open(int itemId, int msgLanId, std::function<void()> goOnForFree);
};
