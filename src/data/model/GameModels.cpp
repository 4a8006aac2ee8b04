/*
 * Creates the data models and ties the back end's answered hook to resending unsent items; on quit
 * it saves the power regain data.
 */
#include "data/model/GameModels.h"

#include "data/backend/GameNet.h"
#include "engine/core/Log.h"

void GameModels::InitOnCreate() {
    playerData = std::make_unique<PlayerData>();
    itemsData = std::make_unique<ItemsData>();
    gamesData = std::make_unique<GamesData>();
    poemData = std::make_unique<PoemData>();
    fortuneStoreData = std::make_unique<FortuneStoreData>();
    powerRegainData = std::make_unique<PowerRegainData>();
    // Whenever the back end answers again, the items it missed go to it.
    GameNet::SetAnsweredHook([] {
        // The instance is looked up on each call, so a reply that arrives when there is none does
        // nothing.
        if (GameModels* models = GameModels::GetInstance()) models->itemsData->SendUnsent();
    });
}

void GameModels::OnApplicationQuit() {
    eng::Log::Info("保存上次游戏时间: {0}", powerRegainData->lastEnterGameTimestamp);
    powerRegainData->SaveToLocal();
}
