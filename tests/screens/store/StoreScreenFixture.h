#pragma once
#include <optional>

#include "data/config/ConfigLanguage.h"
#include "data/config/GameConfigTables.h"
#include "data/model/GameModels.h"
#include "engine/core/Platform.h"
#include "engine/platform/RewardedVideoService.h"
#include "engine/ui/Text.h"
#include "framework/services/VeyAD.h"
#include "support/AwaitTask.h"
#include "support/RecordingAnalyst.h"
#include "support/ScreenFixture.h"
#include "support/StandIn.h"

/// The first scene with the shipped tables in Chinese, the player's models, short scripted rewarded videos,
/// recorded analytics and the stand-in back end (the item uploads go there).
class StoreScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        standIn_.emplace();
        ConfigLanguage::SetOverride("zh");
        eng::RewardedVideoSettings s;
        s.initializeSeconds = 0.05;
        s.loadSeconds = 0.05;
        s.videoSeconds = 1.0;
        s.finishedSeconds = 0.3;
        eng::RewardedVideoService::SetDefaultSettings(s);
        ASSERT_TRUE(StepUntilDone(engine(), GameConfigTables::InitTables()));
        analyst = RecordingAnalyst::Install();
        models = GameModels::Inst();
    }
    void TearDown() override {
        eng::RewardedVideoService::SetDefaultSettings(std::nullopt);
        ConfigLanguage::SetOverride(std::nullopt);
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
        ScreenFixture::TearDown();
        standIn_.reset();
    }
    /// Opens a screen and runs until it has started.
    template <class T>
    T* Open(int key, UIData data = {}) {
        UIManager::OpenPanel(key, 1, std::move(data));
        EXPECT_TRUE(PumpLoaded());
        Frames(2);
        return Panel<T>(key);
    }
    /// Runs until the ad service is initialised and its first video is loaded.
    void AdsReady() {
        VeyAD::Inst();
        RunFor(0.2);
    }
    /// Runs until every sprite load asked for so far has arrived.
    void PumpSprites() {
        for (int i = 0; i < 20; ++i) Frames(1);
    }

    /// Whether a live text anywhere on screen shows exactly this.
    bool AnyTextReads(const std::string& text) {
        for (auto& root : engine().Roots())
            for (auto* t : root->GetComponentsInChildren<eng::Text>())
                if (t->IsAlive() && t->GetText() == text) return true;
        return false;
    }

    std::optional<StandIn> standIn_;
    RecordingAnalyst* analyst = nullptr;
    GameModels* models = nullptr;
};
