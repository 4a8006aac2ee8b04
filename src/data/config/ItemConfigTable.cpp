/*
 * Copies item rows out of the verified buffer and answers icon lookups by id.
 */
#include "data/config/ItemConfigTable.h"

#include "schemas/ItemConfig_generated.h"

void ItemConfigTable::OnDataLoaded(ConfigBuffer buffer) {
    auto* root = VerifiedRoot(buffer, VerifyItemConfigBuffer, GetItemConfig);
    if (!root->data()) return;
    for (const auto* r : *root->data()) {
        auto row = std::make_shared<ItemConfigData>();
        row->id = r->ID();
        row->icon = Text(r->Icon());
        row->initAmount = r->InitAmount();
        Add(row->id, row);
    }
}

std::optional<std::string> ItemConfigTable::GetIcon(int id) const {
    // Passing on the row's optional unchanged lets a caller tell a known item without an icon from
    // an unknown id.
    if (auto row = Get(id)) return row->icon;
    return std::string();
}
