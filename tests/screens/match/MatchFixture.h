#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "data/backend/GameNet.h"
#include "data/config/GameConfigTables.h"
#include "data/model/GameModels.h"
#include "data/model/GamesData.h"
#include "data/model/ItemId.h"
#include "data/model/ItemsData.h"
#include "data/model/MatchGameData.h"
#include "data/model/PlayerData.h"
#include "game/BaseGame.h"
#include "game/MatchGame.h"
#include "game/MatchGameNetClient.h"
#include "server/MatchService.h"
#include "server/PoemServer.h"
#include "support/AwaitTask.h"
#include "support/ScreenFixture.h"

/// The game's screens over the shipped tables with the player's models made, and, on demand, the
/// stand-in (back end and match server) on loopback that the match client talks to.
class MatchFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        auto task = GameConfigTables::InitTables();
        ASSERT_TRUE(StepUntilDone(engine(), task, 20));
        ASSERT_FALSE(task.IsFailed());
        GameModels::Inst()->playerData->name = "李白";
        GameModels::Inst()->itemsData->IncreaseItem(ItemId::POWER, 30);
    }
    void TearDown() override {
        if (MatchGameNetClient* client = MatchGameNetClient::GetInstance())
            eng::GameObject::Destroy(&client->GetGameObject());
        Frames(1);
        ScreenFixture::TearDown();
        server.reset();
        GameNet::SetBaseAddressOverride(std::nullopt);
        BaseGame::MatchServerUrl.clear();
    }

    /// Starts the stand-in with these match settings and points the game at it.
    void StartServer(poemserver::MatchSettings settings) {
        poemserver::ServerOptions options;
        options.match = settings;
        server = std::make_unique<poemserver::PoemServer>(options);
        unsigned short port = server->Start();
        ASSERT_NE(server->Match(), nullptr);
        GameNet::SetBaseAddressOverride(server->BaseUrl());
        BaseGame::MatchServerUrl = "ws://127.0.0.1:" + std::to_string(port) + "/match";
    }

    /// Points the game at a stand-in that runs elsewhere (another process's).
    static void UseServer(const std::string& baseUrl, const std::string& matchUrl) {
        GameNet::SetBaseAddressOverride(baseUrl);
        BaseGame::MatchServerUrl = matchUrl;
    }

    /// Steps frames, sleeping sleepMs of real time after each, until the condition holds or the limit passes.
    bool PumpReal(const std::function<bool()>& done, double limitSeconds = 10, int sleepMs = 2) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        }
        return true;
    }

    std::string Uid() { return GameModels::Inst()->playerData->uid(); }
    int Power() { return GameModels::Inst()->itemsData->GetItemAmount(ItemId::POWER); }
    MatchGameData& Stats() { return *GameModels::Inst()->gamesData->matchGameData; }

    std::unique_ptr<poemserver::PoemServer> server;
};
