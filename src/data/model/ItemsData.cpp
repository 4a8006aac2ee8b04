/*
 * Holds the item amounts and mirrors them to the back end. UseItem and IncreaseItem announce, save
 * and upload; an upload carries the amounts of all three items, not the difference. Deliver waits
 * for the reply, and Delivered uses the upload's sequence number to decide whether a record stays
 * unsent. That record is also stored on the device, so RestoreFromServer can prefer it to the back
 * end's older copy after a restart.
 */
#include "data/model/ItemsData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/backend/GameNet.h"
#include "data/backend/NetLocalCopy.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"
#include "framework/core/VeyEventManager.h"

int ItemsData::GetItemAmount(int itemId) const {
    auto it = itemDict.find(itemId);
    return it == itemDict.end() ? 0 : it->second;
}

bool ItemsData::IsItemEnough(int itemId, int consumeNum) const {
    auto it = itemDict.find(itemId);
    // An item without an entry is never enough, even for a consumeNum of 0.
    return it != itemDict.end() && it->second - consumeNum >= 0;
}

bool ItemsData::UseItem(int itemId, int consumeNum) {
    auto it = itemDict.find(itemId);
    if (it == itemDict.end() || it->second - consumeNum < 0) return false;
    it->second -= consumeNum;
    Announce();
    SaveToLocal();
    Upload();
    return true;
}

void ItemsData::IncreaseItem(int itemId, int increaseAmount) {
    // An amount at the end of the range stays there instead of wrapping round to the other end.
    int& held = itemDict[itemId];
    // The sum is widened before adding: 2147483647 + 5 gives 2147483652 here and is then clamped
    // back to 2147483647.
    int64_t sum = static_cast<int64_t>(held) + increaseAmount;
    held = static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    Announce();
    SaveToLocal();
    Upload();
}

void ItemsData::RestoreFromServer(const std::optional<NetItemsInfo>& info) {
    if (!info || !info->IsOk()) return;
    // The back end's copy is older than a change of this player that never reached it: keep the change.
    std::optional<NetItemsInfo> unsent = Unsent();
    // The ids must match, or a record left by another player would replace this player's amounts.
    const NetItemsInfo& taken = unsent && unsent->id == info->id ? *unsent : *info;
    itemDict.clear();
    itemDict[ItemId::REFRESH] = taken.item_refresh;
    itemDict[ItemId::LIFE] = taken.item_life;
    itemDict[ItemId::POWER] = taken.item_power;
    Announce();
    SaveToLocal();
    // Comparing addresses tells which record was chosen, even when both hold equal amounts.
    if (&taken != &*info) {
        eng::Log::Info("ItemsData: the back end's items are older than an unsent change; sending it again");
        SendUnsent();
    }
}

bool ItemsData::LoadFromLocal() {
    auto& store = eng::SaveStore::Default();
    auto stored = store.Load<std::map<int, int>>("ItemsData", NetDataModels::saveSetting());
    if (!stored) {
        eng::Log::Info("ItemsData Load from local failed!");
        return false;
    }
    if (stored->empty()) return false;
    itemDict = std::move(*stored);
    Announce();
    return true;
}

void ItemsData::Announce() const {
    VeyEventManager::Inst()->SendEvent(EventID::OnItemsDataChanged);
}

void ItemsData::SaveToLocal() const {
    auto& store = eng::SaveStore::Default();
    if (!store.Save("ItemsData", itemDict, NetDataModels::saveSetting()))
        eng::Log::Error("Save ItemsData to local failed: {0}", store.LastError());
}

void ItemsData::Upload() {
    // A negative amount is sent as 0, while itemDict keeps its own value.
    auto amount = [this](int id) { return std::max(GetItemAmount(id), 0); };
    Send(NetItemsInfo(GameModels::Inst()->playerData->uid(), amount(ItemId::POWER), amount(ItemId::REFRESH),
                      amount(ItemId::LIFE)));
}

void ItemsData::Send(NetItemsInfo info) {
    ++inFlight_;
    Deliver(lifetime_, this, std::move(info), ++sent_).Observe();
}

// The record is taken by value, so the coroutine keeps its own copy while it waits.
eng::Task<void> ItemsData::Deliver(const eng::Lifetime&, ItemsData* self, NetItemsInfo info, int sequence) {
    auto reply = co_await GameNet::Inst()->PutItemsInfo(info);
    self->Delivered(info, sequence, reply.has_value());
}

void ItemsData::Delivered(const NetItemsInfo& info, int sequence, bool taken) {
    --inFlight_;
    // Uploads may come back in any order: only a record newer than what the back end took counts.
    if (taken) {
        taken_ = std::max(taken_, sequence);
        // If upload 4 failed and 3 is taken afterwards, 4 <= 3 is false and record 4 stays unsent.
        // A record read from the store has unsentSeq_ 0 until it is resent, so any upload taken
        // clears it.
        if (Unsent() && unsentSeq_ <= sequence) KeepUnsent(std::nullopt);
    } else if (sequence > taken_ && (!Unsent() || sequence >= unsentSeq_)) {
        // A late failure of upload 3 after 4 was taken does not get here, since its amounts are
        // outdated.
        unsentSeq_ = sequence;
        KeepUnsent(info);
    }
}

std::optional<NetItemsInfo> ItemsData::Unsent() {
    if (!unsentRead_) {
        // Set before the read, so the store is asked only once even when it holds no usable
        // record.
        unsentRead_ = true;
        NetItemsInfo stored;
        if (LoadLocalCopy(kUnsentKey, stored) && stored.IsOk()) unsent_ = stored;
    }
    return unsent_;
}

void ItemsData::KeepUnsent(std::optional<NetItemsInfo> info) {
    unsentRead_ = true;
    unsent_ = std::move(info);
    // With nothing unsent, a default record overwrites the stored one, so a delivered record does
    // not come back after a restart.
    if (!SaveLocalCopy(kUnsentKey, unsent_.value_or(NetItemsInfo())))
        eng::Log::Error("Save {0} to local failed: {1}", kUnsentKey, eng::SaveStore::Default().LastError());
}

void ItemsData::SendUnsent() {
    // An upload on its way carries amounts at least as new; its reply settles what is left unsent.
    if (inFlight_ > 0) return;
    if (std::optional<NetItemsInfo> unsent = Unsent()) {
        eng::Log::Info("ItemsData: sending the items the back end has not taken yet");
        // This is the number Send gives the upload next, so its success clears the record in
        // Delivered.
        unsentSeq_ = sent_ + 1;
        Send(*unsent);
    }
}
