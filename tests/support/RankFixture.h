#pragma once
#include <memory>

#include "data/config/GameModeConfigTable.h"
#include "data/config/LanguageConfigTable.h"
#include "data/config/LevelConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "data/config/TitleConfigTable.h"
#include "data/model/ItemId.h"
#include "game/RankGame.h"
#include "support/ModelFixture.h"

/// The player's models over small tables (one poem, one 20-second level, rank entry 5 energy) with the
/// rank service of the stand-in on loopback.
class RankFixture : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ASSERT_TRUE(Load(GameModeConfigTable::Inst()));
        ASSERT_TRUE(Load(LevelConfigTable::Inst()));
        ASSERT_TRUE(Load(PoemConfigTable::Inst()));
        ASSERT_TRUE(Load(TitleConfigTable::Inst()));
        ASSERT_TRUE(Load(LanguageConfigTable::Inst()));
        BaseGame::RankServerUrl = server->BaseUrl();
        models()->playerData->name = "清风";
        RankGame::lastOutcome = {};
    }
    void TearDown() override {
        RankGame::Inst = nullptr;
        ModelFixture::TearDown();
    }

    RankGameData& record() { return *models()->gamesData->rankGameData; }
    ItemsData& items() { return *models()->itemsData; }
    /// A level row of the given seconds for the live controller.
    static void GiveLevelTime(RankGame& game, int seconds) {
        auto row = std::make_shared<LevelConfigData>();
        row->levelId = 1;
        row->poemId = 1;
        row->time = seconds;
        game.levelData = row;
    }
};
