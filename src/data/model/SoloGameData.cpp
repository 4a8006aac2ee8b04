/*
 * Keeps the cleared solo levels in a map ordered by level id and derives locking and the next
 * level from it. A right answer updates the map, sends the change event and then saves. No lock
 * state is stored: it follows from which ids are present.
 */
#include "data/model/SoloGameData.h"

#include <algorithm>

#include "data/config/LevelConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"
#include "framework/core/VeyEventManager.h"

std::shared_ptr<const Poem> SoloLevel::GetPoem() const {
    auto level = LevelConfigTable::Inst()->Get(levelId);
    if (!level) return nullptr;
    return PoemConfigTable::Inst()->Get(level->poemId);
}

void SoloGameData::OnLevelEnd(int id, bool isRight, int useSeconds) {
    if (!isRight) return;
    auto it = dataDict.find(id);
    if (it != dataDict.end())
        it->second.duration = useSeconds;
    else
        dataDict.emplace(id, SoloLevel{id, useSeconds});
    OnDataChanged();
    SaveToLocal();
}

// The pointer leads into dataDict and stays valid while levels are added, but not after
// LoadFromLocal replaces the map.
const SoloLevel* SoloGameData::GetLevel(int id) const {
    auto it = dataDict.find(id);
    return it == dataDict.end() ? nullptr : &it->second;
}

bool SoloGameData::IsLock(int id) const {
    if (id == 1) return false;
    // With levels 1 and 2 cleared, 3 is open through its predecessor and 4 is locked.
    return !dataDict.count(id) && !dataDict.count(id - 1);
}

int SoloGameData::GetLastUnlockLevel() const {
    if (dataDict.empty()) return 1;
    // Records with ids below 1 do not count as progress; if there are no others, level 1 is the
    // answer.
    auto it = dataDict.lower_bound(1);
    if (it == dataDict.end()) return 1;
    // The map is sorted, so its last entry is the highest cleared level. Gaps are ignored: 1, 2
    // and 5 cleared leads to 6.
    const SoloLevel& highest = std::prev(dataDict.end())->second;
    auto* levels = LevelConfigTable::Inst();
    int minId = std::max(levels->MinLevelId(), 1);
    // std::clamp needs its lower bound not to exceed the upper one, so maxId is raised to minId if
    // necessary.
    int maxId = std::max(levels->MaxLevelId(), minId);
    return std::clamp(highest.levelId + 1, minId, maxId);
}

int SoloGameData::GetNextPlayLevel() const {
    int id = GetLastUnlockLevel();
    // The clamp returns the last level both when it is merely open and when it is cleared, so the
    // map has to tell the two apart.
    if (id == LevelConfigTable::Inst()->MaxLevelId() && dataDict.count(id)) return -1;
    return id;
}

bool SoloGameData::LoadFromLocal() {
    auto& store = eng::SaveStore::Default();
    auto stored = store.Load<std::map<int, SoloLevel>>("SoloGameData", NetDataModels::saveSetting());
    if (!stored) {
        // Nothing stored yet is a first run, not a failure.
        if (store.LastFailure() != eng::SaveFailure::Missing)
            eng::Log::Info("SoloGameData Load from local failed!");
        return false;
    }
    // Replaces the progress only after a successful load; on failure the map in memory stays as it
    // was.
    dataDict = std::move(*stored);
    return true;
}

void SoloGameData::SaveToLocal() const {
    auto& store = eng::SaveStore::Default();
    if (!store.Save("SoloGameData", dataDict, NetDataModels::saveSetting()))
        eng::Log::Error("Save SoloGameData to local failed: {0}", store.LastError());
}

void SoloGameData::OnDataChanged() const {
    VeyEventManager::Inst()->SendEvent(EventID::OnSoloLevelDataChanged);
}
