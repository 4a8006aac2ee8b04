#pragma once
#include "data/config/ItemConfigData.h"
#include "data/config/VeyConfigTable.h"

/// The inventory items and their icons.
class ItemConfigTable : public VeyConfigTable<ItemConfigTable, ItemConfigData> {
public:
    /// The item's icon address (nothing when its row has none); the empty text for an unknown id.
    std::optional<std::string> GetIcon(int id) const;

protected:
    std::string tableName() const override { return "ItemConfig"; }
    void OnDataLoaded(ConfigBuffer buffer) override;
};
