/*
 * Loads the levels and tracks their id order and highest id along the way. A level stores just its
 * poem's id, so the poem table is needed when poem() is called, not during this load.
 */
#include "data/config/LevelConfigTable.h"

#include "data/config/PoemConfigTable.h"
#include "schemas/LevelConfig_generated.h"

std::shared_ptr<const Poem> LevelConfigData::poem() const {
    return PoemConfigTable::Inst()->Get(poemId);
}

void LevelConfigTable::OnDataLoaded(ConfigBuffer buffer) {
    minLevelId_ = 1;
    auto* root = VerifiedRoot(buffer, VerifyLevelConfigBuffer, GetLevelConfig);
    if (!root->data()) return;
    for (const auto* r : *root->data()) {
        auto row = std::make_shared<LevelConfigData>();
        row->levelId = r->ID();
        row->poemId = r->PoemId();
        row->time = r->Time();
        Add(row->levelId, row);
        LevelIdList.push_back(row->levelId);
        // Starts from 0 and does not rely on sorted rows: ids 3, 7, 5 give 7.
        if (row->levelId > maxLevelId_) maxLevelId_ = row->levelId;
    }
}
