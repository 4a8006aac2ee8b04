#pragma once
#include <map>
#include <optional>

#include "data/backend/NetItemsInfo.h"

/// How many of each item the player owns. Every change is announced, saved and mirrored to the back end.
class ItemsData {
public:
    /// Item id -> amount; an item without entry counts as 0.
    std::map<int, int> itemDict;

    int GetItemAmount(int itemId) const;
    bool IsItemEnough(int itemId, int consumeNum) const;
    /// Spends consumeNum when the item has an entry and enough of it; false changes nothing.
    bool UseItem(int itemId, int consumeNum);
    /// Adds an amount (creating the entry at 0 first); the sum stops at the ends of the int range.
    void IncreaseItem(int itemId, int increaseAmount);
    /// Takes the back end's amounts when the record is OK; announces and saves, no upload.
    void RestoreFromServer(const std::optional<NetItemsInfo>& info);
    /// Reads "ItemsData"; true when a stored map replaced the amounts.
    bool LoadFromLocal();

private:
    void Announce() const;
    void SaveToLocal() const;
    void Upload() const;
};
