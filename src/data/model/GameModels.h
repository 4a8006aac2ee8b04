/*
 * Owns the six models and gives other code one place to reach them. The pointers are null until
 * InitOnCreate fills them; models also reach each other here, as when an item upload reads the
 * player's uid.
 */
#pragma once
#include <memory>

#include "data/model/FortuneStoreData.h"
#include "data/model/GamesData.h"
#include "data/model/ItemsData.h"
#include "data/model/PlayerData.h"
#include "data/model/PoemData.h"
#include "data/model/PowerRegainData.h"
#include "framework/core/VeySingleton.h"

/// The root of the player's in-memory models, alive for the whole run.
class GameModels : public VeySingleton<GameModels> {
public:
    std::unique_ptr<PlayerData> playerData;
    std::unique_ptr<ItemsData> itemsData;
    std::unique_ptr<GamesData> gamesData;
    std::unique_ptr<PoemData> poemData;
    std::unique_ptr<FortuneStoreData> fortuneStoreData;
    std::unique_ptr<PowerRegainData> powerRegainData;

protected:
    void InitOnCreate() override;
    void OnApplicationQuit() override;
};
