#pragma once
#include "data/config/GameConfigTables.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/ui/UiAutomation.h"
#include "game/GameRankData.h"
#include "game/HeadIconConfig.h"
#include "game/RankGame.h"
#include "server/RankService.h"
#include "support/AwaitTask.h"
#include "support/ScreenFixture.h"
#include "support/StandIn.h"

/// The first scene with the shipped tables, the head pictures and the stand-in on loopback as the rank
/// service, for the rank screens.
class RankScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        standIn_.emplace();
        server = standIn_->server.get();
        BaseGame::RankServerUrl = server->BaseUrl();
        GameNet::SetLangSource([] { return std::string("zh"); });
        auto tables = GameConfigTables::InitTables();
        ASSERT_TRUE(StepUntilDone(engine(), tables, 20));
        ASSERT_FALSE(tables.IsFailed());
        HeadIconConfig::headIconTextures.clear();
        auto icons = HeadIconConfig::LoadTextures();
        ASSERT_TRUE(StepUntilDone(engine(), icons));
        GameModels::Inst()->playerData->name = "清风";
        RankGame::lastOutcome = {};
    }
    void TearDown() override {
        RankGame::Inst = nullptr;
        HeadIconConfig::headIconTextures.clear();
        ScreenFixture::TearDown();  // quits the engine while the server still answers
        standIn_.reset();
    }

    RankGameData& record() { return *GameModels::Inst()->gamesData->rankGameData; }
    ItemsData& items() { return *GameModels::Inst()->itemsData; }
    /// Puts a value on a board of the stand-in.
    void Listed(int listType, const std::string& key, int score) {
        server->RunOnServer([&] { server->Ranks().Record("zh", listType, key, score); });
    }
    /// Steps frames (sleeping a little for the loopback replies) until a condition holds, up to a few
    /// seconds.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    /// Clicks an object through the input queue and runs the frame that delivers it.
    bool Click(eng::GameObject* obj) {
        bool hit = eng::UiAutomation::Click(obj);
        Frames(1);
        return hit;
    }

    std::optional<StandIn> standIn_;
    poemserver::PoemServer* server = nullptr;
};
