#pragma once
#include <chrono>
#include <thread>

#include "data/backend/GameNet.h"
#include "data/config/ConfigFixture.h"
#include "data/model/GameModels.h"
#include "framework/core/AppConfig.h"
#include "framework/core/NetDataModels.h"
#include "framework/core/VeyEventManager.h"
#include "server/BackendService.h"
#include "server/PoemServer.h"
#include "support/StandIn.h"

/// The player's models over small tables, a fresh data folder and the stand-in back end on loopback.
class ModelFixture : public cfgtest::ConfigTableFixture {
protected:
    void SetUp() override {
        ConfigTableFixture::SetUp();
        AppConfig::Reset();
        NetDataModels::ResetForTests();
        standIn_.emplace();
        server = standIn_->server.get();
        WriteAllMinimal();
    }
    void TearDown() override {
        ConfigTableFixture::TearDown();  // quits the engine while the server still answers
        standIn_.reset();
        NetDataModels::ResetForTests();
        AppConfig::Reset();
    }

    GameModels* models() { return GameModels::Inst(); }
    /// Counts deliveries of one event id from now on.
    int* CountEvents(int eventId) {
        counters_.push_back(std::make_unique<Counter>());
        auto* c = counters_.back().get();
        VeyEventManager::Inst()->RegisterEvent(eventId, VeyEventCallback(c, &Counter::On));
        return &c->hits;
    }
    /// Waits (stepping frames) until the back end holds a condition, up to a few seconds.
    template <class Pred>
    bool EventuallyOnServer(Pred pred) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            bool ok = false;
            server->RunOnServer([&] { ok = pred(server->Backend()); });
            if (ok) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    struct Counter {
        int hits = 0;
        void On(int, VeyEventParam*) { ++hits; }
    };
    std::vector<std::unique_ptr<Counter>> counters_;
    std::optional<StandIn> standIn_;
    poemserver::PoemServer* server = nullptr;
};
