#pragma once
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "data/config/Poem.h"

/// One cleared solo level and the seconds of its latest right answer.
struct SoloLevel {
    int levelId = 0;
    int duration = 0;
    /// The poem of the level's row, or nullptr when the level or poem is missing.
    std::shared_ptr<const Poem> GetPoem() const;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SoloLevel, levelId, duration)

/// Solo progress: cleared levels only, by level id.
class SoloGameData {
public:
    std::map<int, SoloLevel> dataDict;

    /// Records a right answer (the latest time replaces the earlier), announces and saves.
    void OnLevelEnd(int id, bool isRight, int useSeconds);
    /// The record of a cleared level, or nullptr.
    const SoloLevel* GetLevel(int id) const;
    /// Open when it is level 1, or it or the level before it is cleared.
    bool IsLock(int id) const;
    /// The highest open level.
    int GetLastUnlockLevel() const;
    /// The level to play next, or -1 when the last level is cleared.
    int GetNextPlayLevel() const;
    bool LoadFromLocal();
    void SaveToLocal() const;
    void OnDataChanged() const;
};
