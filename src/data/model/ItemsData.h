#pragma once
#include <map>
#include <optional>

#include "data/backend/NetItemsInfo.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Task.h"

/// How many of each item the player owns. Every change is announced, saved and mirrored to the back end.
/// The latest record the back end did not take is kept (in memory and under "ItemsDataUnsent") and sent
/// again once the back end answers, so the back end's copy never stays behind the device's amounts.
class ItemsData {
public:
    /// Save-store key of the latest items record that could not be sent (an empty id: none).
    static constexpr const char* kUnsentKey = "ItemsDataUnsent";

    /// Item id -> amount; an item without entry counts as 0.
    std::map<int, int> itemDict;

    int GetItemAmount(int itemId) const;
    bool IsItemEnough(int itemId, int consumeNum) const;
    /// Spends consumeNum when the item has an entry and enough of it; false changes nothing.
    bool UseItem(int itemId, int consumeNum);
    /// Adds an amount (creating the entry at 0 first); the sum stops at the ends of the int range.
    void IncreaseItem(int itemId, int increaseAmount);
    /// Takes the back end's amounts when the record is OK; announces and saves, no upload. When a later
    /// record of the same player could not be sent, that record's amounts are taken and sent instead.
    void RestoreFromServer(const std::optional<NetItemsInfo>& info);
    /// Reads "ItemsData"; true when a stored map replaced the amounts.
    bool LoadFromLocal();
    /// Sends the latest record that could not be sent, if there is one and no upload is on its way (the
    /// back end answered: called after each of its replies).
    void SendUnsent();
    /// The latest record that could not be sent, if any.
    std::optional<NetItemsInfo> Unsent();

private:
    void Announce() const;
    void SaveToLocal() const;
    void Upload();
    void Send(NetItemsInfo info);
    static eng::Task<void> Deliver(const eng::Lifetime& owner, ItemsData* self, NetItemsInfo info,
                                   int sequence);
    void Delivered(const NetItemsInfo& info, int sequence, bool taken);
    void KeepUnsent(std::optional<NetItemsInfo> info);

    eng::Lifetime lifetime_;
    int sent_ = 0;       ///< uploads started
    int taken_ = 0;      ///< the latest upload the back end took
    int inFlight_ = 0;   ///< uploads still waiting for their reply
    int unsentSeq_ = 0;  ///< the upload the unsent record came from
    bool unsentRead_ = false;
    std::optional<NetItemsInfo> unsent_;
};
