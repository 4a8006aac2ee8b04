#pragma once
#include <vector>

#include "data/config/LevelConfigData.h"
#include "data/config/VeyConfigTable.h"

/// The levels: which poem each asks and how long it allows; level ids run 1 to N in file order.
class LevelConfigTable : public VeyConfigTable<LevelConfigTable, LevelConfigData> {
public:
    /// The ID of every row in file order, duplicates included.
    std::vector<int> LevelIdList;
    /// 1 once loading has started.
    int MinLevelId() const { return minLevelId_; }
    /// The largest level id of the file; 0 when no row has a positive id.
    int MaxLevelId() const { return maxLevelId_; }

protected:
    std::string tableName() const override { return "LevelConfig"; }
    void OnDataLoaded(ConfigBuffer buffer) override;

private:
    int minLevelId_ = 0;
    int maxLevelId_ = 0;
};
