/*
 * Copies the rows of the verified store file into shared records, files them by id, and lists the
 * same objects again by how a pack is obtained.
 */
#include "data/config/StoreConfigTable.h"

#include "schemas/StoreConfig_generated.h"

void StoreConfigTable::OnDataLoaded(ConfigBuffer buffer) {
    auto* root = VerifiedRoot(buffer, VerifyStoreConfigBuffer, GetStoreConfig);
    if (!root->data()) return;
    for (const auto* r : *root->data()) {
        auto row = std::make_shared<StoreConfigData>();
        row->id = r->ID();
        row->addItemId = r->AddItemId();
        row->addItemNum = r->AddItemNum();
        row->desLanId = r->LanId();
        row->adNum = r->AdNum();
        row->productId = Text(r->ProductId());
        Add(row->id, row);
        if (row->adNum > 0) fortuneStoreItemList.push_back(row);
        // This test is independent of the one above, so a row can stand in both lists.
        if (row->productId && !row->productId->empty()) moneyStoreItemList.push_back(row);
    }
}
