#pragma once
#include <map>
#include <memory>

#include "data/backend/NetData.h"
#include "data/config/Poem.h"

/// One cleared solo level and the seconds of its latest right answer.
struct SoloLevel {
    int levelId = 0;
    int duration = 0;
    /// The poem of the level's row, or nullptr when the level or poem is missing.
    std::shared_ptr<const Poem> GetPoem() const;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("levelId", r.levelId);
        v("duration", r.duration);
    }
};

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
