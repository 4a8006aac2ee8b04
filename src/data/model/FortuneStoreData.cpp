/*
 * Counts completed ads per pack id and trades them for items when a claim is made. OnAdComplete
 * and GetFortune change dataDict and save it before they send OnFortuneStoreAdNumChanged, so
 * listeners find the new counts. Price and reward are read from StoreConfigTable at claim time,
 * and the items are paid through ItemsData.
 */
#include "data/model/FortuneStoreData.h"

#include "data/config/StoreConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"
#include "framework/core/VeyEventManager.h"
#include "framework/ui/ToastSink.h"

std::optional<FortuneStoreItem> FortuneStoreData::Get(int id) const {
    auto it = dataDict.find(id);
    if (it == dataDict.end()) return std::nullopt;
    return it->second;
}

void FortuneStoreData::OnAdComplete(int id) {
    auto it = dataDict.find(id);
    if (it != dataDict.end())
        ++it->second.watchedAdNum;
    else
        dataDict.emplace(id, FortuneStoreItem(id, 1));
    SaveToLocal();
    VeyEventManager::Inst()->SendEvent(EventID::OnFortuneStoreAdNumChanged);
}

void FortuneStoreData::GetFortune(int id) {
    auto row = StoreConfigTable::Inst()->Get(id);
    auto it = dataDict.find(id);
    // The claim is only offered once the count has reached the pack's ad number; anything else is ignored.
    if (!row || it == dataDict.end()) return;
    if (it->second.watchedAdNum < row->adNum) return;
    // Takes the price of one grant only: with adNum 3 and 5 ads watched, 2 stay for the next
    // claim. The lowered count is saved before the items are added, so the spent ads are off the
    // record first.
    it->second.watchedAdNum -= row->adNum;
    SaveToLocal();
    GameModels::Inst()->itemsData->IncreaseItem(row->addItemId, row->addItemNum);
    ToastSink::Pop(Utils::GetLanguage(10047) + Utils::FormatLanguage(row->desLanId, row->addItemNum));
    VeyEventManager::Inst()->SendEvent(EventID::OnFortuneStoreAdNumChanged);
}

bool FortuneStoreData::LoadFromLocal() {
    auto stored = eng::SaveStore::Default().Load<std::map<int, FortuneStoreItem>>(
        "FortuneStoreData", NetDataModels::saveSetting());
    if (!stored) {
        eng::Log::Error("FortuneStoreData Load From Local failed!");
        return false;
    }
    // An empty stored map counts as nothing to restore and leaves the counts in memory as they
    // are.
    if (stored->empty()) return false;
    dataDict = std::move(*stored);
    return true;
}

void FortuneStoreData::SaveToLocal() const {
    if (!eng::SaveStore::Default().Save("FortuneStoreData", dataDict, NetDataModels::saveSetting()))
        eng::Log::Info("FortuneStoreData Save To Local Failed!");
}

void FortuneStoreData::UploadData(int, int) {
    SaveToLocal();
}
