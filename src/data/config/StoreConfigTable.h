#pragma once
#include <memory>
#include <vector>

#include "data/config/StoreConfigData.h"
#include "data/config/VeyConfigTable.h"

/// The store packs; the fortune store lists those earned by rewarded videos.
class StoreConfigTable : public VeyConfigTable<StoreConfigTable, StoreConfigData> {
public:
    /// Every row with adNum above 0, in file order (duplicate ids included).
    std::vector<std::shared_ptr<const StoreConfigData>> fortuneStoreItemList;
    /// Every row with a non-empty productId, in file order; read by no code.
    std::vector<std::shared_ptr<const StoreConfigData>> moneyStoreItemList;

protected:
    std::string tableName() const override { return "StoreConfig"; }
    void OnDataLoaded(ConfigBuffer buffer) override;
};
