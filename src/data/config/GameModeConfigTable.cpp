/*
 * Copies the verified rows of the game-mode file into shared row objects and adds them to the
 * table under their ids.
 */
#include "data/config/GameModeConfigTable.h"

#include "schemas/GameModeConfig_generated.h"

void GameModeConfigTable::OnDataLoaded(ConfigBuffer buffer) {
    auto* root = VerifiedRoot(buffer, VerifyGameModeConfigBuffer, GetGameModeConfig);
    // The row list is optional in the file; without one, no row is added.
    if (!root->data()) return;
    for (const auto* r : *root->data()) {
        auto row = std::make_shared<GameModeConfigData>();
        row->id = r->ID();
        row->consumeItemId = r->ItemId();
        row->consumeItemAmount = r->ItemAmount();
        Add(row->id, row);
    }
}
