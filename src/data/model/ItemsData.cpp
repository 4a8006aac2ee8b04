#include "data/model/ItemsData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/backend/GameNet.h"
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
    int64_t sum = static_cast<int64_t>(held) + increaseAmount;
    held = static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    Announce();
    SaveToLocal();
    Upload();
}

void ItemsData::RestoreFromServer(const std::optional<NetItemsInfo>& info) {
    if (!info || !info->IsOk()) return;
    itemDict.clear();
    itemDict[ItemId::REFRESH] = info->item_refresh;
    itemDict[ItemId::LIFE] = info->item_life;
    itemDict[ItemId::POWER] = info->item_power;
    Announce();
    SaveToLocal();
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

void ItemsData::Upload() const {
    auto amount = [this](int id) { return std::max(GetItemAmount(id), 0); };
    NetItemsInfo info(GameModels::Inst()->playerData->uid(), amount(ItemId::POWER), amount(ItemId::REFRESH),
                      amount(ItemId::LIFE));
    GameNet::Inst()->PutItemsInfo(std::move(info)).Observe();
}
