#pragma once
#include <memory>

#include "data/config/Poem.h"

/// One level: the poem it asks and the seconds it allows.
struct LevelConfigData {
    int levelId = 0;  ///< level id
    int poemId = 0;   ///< poem of the level
    int time = 0;     ///< seconds allowed for the question

    /// The poem table's row for poemId, looked up anew on every call; nothing when absent.
    std::shared_ptr<const Poem> poem() const;
};
