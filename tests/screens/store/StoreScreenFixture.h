#pragma once
#include <optional>
#include <vector>

#include "data/config/ConfigLanguage.h"
#include "data/config/GameConfigTables.h"
#include "data/model/GameModels.h"
#include "engine/core/Platform.h"
#include "engine/platform/RewardedVideoService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/services/VeyAD.h"
#include "screens/store/StoreAdItem.h"
#include "support/AwaitTask.h"
#include "support/RecordingAnalyst.h"
#include "support/ScreenFixture.h"
#include "support/ShortVideos.h"
#include "support/StandIn.h"

/// The first scene with the shipped tables in Chinese, the player's models, short rewarded videos,
/// recorded analytics and the stand-in back end (the item uploads go there).
class StoreScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        standIn_.emplace();
        ConfigLanguage::SetOverride("zh");
        eng::RewardedVideoService::SetDefaultSettings(ShortVideos());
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
        RunFor(0.3);
    }
    /// Runs until every one of the images shows a sprite (they load on a worker); false after about two
    /// seconds.
    bool PumpSprites(const std::vector<eng::Image*>& images) {
        return PumpUntil(engine(), [&] {
            for (auto* image : images)
                if (!image->sprite) return false;
            return true;
        });
    }
    /// The pack icons of a store.
    static std::vector<eng::Image*> PackIcons(const std::vector<eng::Ref<StoreAdItem>>& items) {
        std::vector<eng::Image*> out;
        for (auto& item : items)
            if (item.Get()) out.push_back(item->mIcon.Get());
        return out;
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
