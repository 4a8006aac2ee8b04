/*
 * Plays rewarded videos through the ad component and a scripted video service, and checks what the
 * requester is told, what is tracked and when the next video is loaded. A request goes through
 * ShowRewardedAd to the service, whose reports come back to the component over the following
 * frames and end in one call of the pending callback. Callbacks and tracked events are written to
 * the same `order` list, so their sequence can be compared. The tests advance time with RunFor,
 * and its lengths are matched to the short load, play and end card times set up by the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/platform/RewardedVideoService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "framework/core/AppConfig.h"
#include "framework/core/DataConfig.h"
#include "framework/services/RewardedADS.h"
#include "framework/services/VeyAnalyst.h"
#include "support/RecordingAnalyst.h"
#include "support/ShortVideos.h"
#include "support/TempAssetRoot.h"
#include "support/UiSceneFixture.h"

namespace {

class RewardedADSTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        // Read before the temporary root is made, while the asset root is still the game's own. It
        // is then added as a further search root, so configs come from the temporary files and the
        // video's layout from the game.
        gameAssets_ = eng::Resources::AssetRoot();
        assets_ = std::make_unique<TempAssetRoot>();
        eng::Assets::AddSearchRoot(gameAssets_);  // the video's layout
        assets_->WriteResource("DataConfig",
                               R"({"AnalyticsAppId":"a","AdGameIdAndroid":"and-zh","AdGameIdiOS":"ios-zh",
            "AdGameIdAndroidEn":"and-en","AdGameIdiOSEn":"ios-en"})");
        // Configs and service settings have to be in place before a test first calls Ads(),
        // because the component takes its game id when it is created.
        WriteConfig("zh");
        DataConfig::Reset();
        eng::RewardedVideoService::SetDefaultSettings(ShortVideos());
        analyst = RecordingAnalyst::Install(&order);
    }
    void TearDown() override {
        // Settings, platform and the two configs are shared by the whole process, so each is put
        // back for the next test.
        eng::RewardedVideoService::SetDefaultSettings(std::nullopt);
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
        DataConfig::Reset();
        AppConfig::Reset();
        assets_.reset();
        UiSceneFixture::TearDown();
    }
    // Writes the same content for both platforms, so cases that differ only in platform differ
    // only in the game id picked. The reset makes the next read of AppConfig see the new language.
    void WriteConfig(const std::string& lang) {
        std::string json =
            R"({"ChannelName":"Android","CustomKey":"0123456789abcdef","Lang":")" + lang + R"("})";
        assets_->WriteResource("AndroidAppConfig", json);
        assets_->WriteResource("iOSAppConfig", json);
        AppConfig::Reset();
    }
    // The cast is unchecked. It holds because the singleton behind VeyAD is created as a
    // RewardedADS.
    RewardedADS* Ads() { return static_cast<RewardedADS*>(VeyAD::Inst()); }
    eng::RewardedVideoService& Service() { return eng::RewardedVideoService::Get(); }
    /// The ad component, initialised, with its first video loaded.
    RewardedADS* ReadyAds() {
        RewardedADS* ads = Ads();
        // Long enough for both the initialisation and the first load, which follow each other.
        RunFor(0.3);
        EXPECT_TRUE(ads->IsRewardedAdReady());
        return ads;
    }
    /// A request whose outcome lands in `results` (and in the shared order).
    void Request(std::vector<bool>& results, const std::string& tag = "callback") {
        // `results` is captured by reference, so the vector must live until the answer arrives.
        // The tag tells several requests apart in `order`.
        VeyAD::Inst()->ShowRewardedAd([this, &results, tag](bool ok) {
            results.push_back(ok);
            order.push_back(tag + (ok ? " true" : " false"));
        });
    }
    eng::GameObject* OverlayPart(const char* name) {
        // The search starts at the overlay, so an object of the same name elsewhere in the scene
        // is not picked up. A video has to be showing.
        return eng::UiAutomation::FindByName(name, Service().Overlay());
    }

    std::filesystem::path gameAssets_;
    std::unique_ptr<TempAssetRoot> assets_;
    std::vector<std::string> order;
    RecordingAnalyst* analyst = nullptr;
};

TEST_F(RewardedADSTest, EachPlatformAndLanguageInitialisesWithItsOwnGameId) {
    struct Case {
        eng::RuntimePlatform platform;
        const char* lang;
        const char* gameId;
        bool testMode;
        const char* unit;
    };
    // The language selects between the two ids of a platform. Both editors count as Android and
    // also switch test mode on; the devices leave it off.
    for (Case c : {Case{eng::RuntimePlatform::Android, "zh", "and-zh", false, "Rewarded_Android"},
                   Case{eng::RuntimePlatform::IPhonePlayer, "zh", "ios-zh", false, "Rewarded_iOS"},
                   Case{eng::RuntimePlatform::Android, "en", "and-en", false, "Rewarded_Android"},
                   Case{eng::RuntimePlatform::IPhonePlayer, "en", "ios-en", false, "Rewarded_iOS"},
                   Case{eng::RuntimePlatform::WindowsEditor, "zh", "and-zh", true, "Rewarded_Android"},
                   Case{eng::RuntimePlatform::OSXEditor, "zh", "and-zh", true, "Rewarded_Android"}}) {
        SCOPED_TRACE(std::string(c.gameId) + " on " + eng::Platform::Name(c.platform));
        // Without this the singleton of the previous case would be returned, still holding that
        // case's game id.
        if (auto* old = VeyAD::GetInstance()) eng::GameObject::Destroy(old->gameObject());
        eng::Platform::SetCurrent(c.platform);
        WriteConfig(c.lang);
        RewardedADS* ads = Ads();
        EXPECT_EQ(ads->GetGameObject().GetName(), "VeyAD");
        EXPECT_EQ(ads->_gameId, c.gameId);
        EXPECT_EQ(ads->_testMode, c.testMode);
        EXPECT_TRUE(ads->_enablePerPlacementMode);
        EXPECT_EQ(RewardedADS::rewardedAdUnit(), c.unit);
        EXPECT_EQ(Service().GameId(), c.gameId);
        EXPECT_EQ(Service().TestMode(), c.testMode);
        EXPECT_TRUE(Service().PerPlacementLoad());
    }
}

// With no video ready the callback runs inside ShowRewardedAd itself, so callers must be prepared
// for an answer before the call returns. The component still initialises and loads on its own
// afterwards, without answering a second time.
TEST_F(RewardedADSTest, ARequestBeforeInitialisationAnswersFalseBeforeItReturns) {
    std::vector<bool> results;
    Request(results);
    ASSERT_EQ(results, std::vector<bool>{false}) << "answered inside ShowRewardedAd";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "RewardedAdUnit Not Load"));
    EXPECT_EQ(Service().LoadRequests(), 0) << "the request itself loads nothing";
    RunFor(0.3);
    EXPECT_EQ(results.size(), 1u) << "called once";
    EXPECT_TRUE(Ads()->IsInitialized());
    EXPECT_TRUE(log.Contains("加载广告: Rewarded_Android"));
    EXPECT_TRUE(log.Contains("AdLoaded: Rewarded_Android"));
}

TEST_F(RewardedADSTest, ACompletedViewCallsBackTrueBeforeTrackingAndLoadsTheNext) {
    ReadyAds();
    std::vector<bool> results;
    Request(results);
    // Nothing is reported yet: a video was ready, so the request stays pending and the video
    // appears with the next frame.
    EXPECT_TRUE(results.empty());
    Frames(1);
    ASSERT_TRUE(Service().IsShowing());
    EXPECT_TRUE(log.Contains("广告开始播放!"));
    EXPECT_EQ(analyst->events, std::vector<std::string>{"ADStarted_zh"});
    auto* canvas = Service().Overlay()->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 1000) << "above every screen layer";
    EXPECT_EQ(eng::UiAutomation::ReadText(OverlayPart("Countdown")), "1");
    RunFor(0.3);  // the next video loads while this one plays
    EXPECT_TRUE(log.Contains("AdLoaded: Rewarded_Android"));

    // About 1.1 s after the request the video has reached its end, but its end card is still up.
    // The reward is therefore reported at the end of the video and not when the overlay closes.
    RunFor(0.8);
    ASSERT_EQ(results, std::vector<bool>{true});
    // The callback comes before the completion is tracked, so the requester gets its answer first.
    EXPECT_EQ(order,
              (std::vector<std::string>{"track ADStarted_zh", "callback true", "track ADCompleted_zh"}));
    EXPECT_TRUE(log.Contains("广告 Rewarded_Android 已经等待播放!"));
    EXPECT_TRUE(OverlayPart("Finished")->ActiveInHierarchy()) << "the end card";
    EXPECT_EQ(eng::UiAutomation::ReadText(OverlayPart("Countdown")), "0");
    RunFor(0.6);
    EXPECT_FALSE(Service().IsShowing()) << "the end card closes by itself";
    // Closing the end card must not report the same view again.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(RewardedADSTest, ClosingBeforeTheEndIsASkippedViewAndLoadsTheNext) {
    ReadyAds();
    std::vector<bool> results;
    Request(results);
    // The video is still running after 0.4 s, so this click cuts it short.
    RunFor(0.4);
    ASSERT_TRUE(eng::UiAutomation::Click(OverlayPart("Close")));
    Frames(2);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(Service().IsShowing());
    EXPECT_EQ(analyst->events, std::vector<std::string>{"ADStarted_zh"}) << "no completion tracked";
    // A skipped view also asks for the next video, and this gives it time to load.
    RunFor(0.3);
    EXPECT_TRUE(Ads()->IsRewardedAdReady());
}

TEST_F(RewardedADSTest, AFailedShowAnswersFalseAndRequestsNoLoad) {
    ReadyAds();
    Service().Settings().failShow = true;
    // ReadyAds has already caused load requests, so the count is compared with this value and not
    // with zero.
    int loads = Service().LoadRequests();
    std::vector<bool> results;
    Request(results);
    Frames(1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Info, "Error showing Ad Unit Rewarded_Android: VIDEO_PLAYER_ERROR - "));
    // Unlike a completed or skipped view, a failed show does not ask for another video.
    EXPECT_EQ(Service().LoadRequests(), loads);
    EXPECT_TRUE(analyst->events.empty());
}

// Only one callback can be pending. The second request takes the place of the first and is
// answered false at once, as no video is loaded. When the first video ends there is nobody left to
// tell, yet its completion is tracked.
TEST_F(RewardedADSTest, ASecondRequestReplacesTheFirstWhoseCallbackIsNeverCalled) {
    ReadyAds();
    std::vector<bool> first, second;
    Request(first, "first");
    Frames(1);
    ASSERT_TRUE(Service().IsShowing());
    Request(second, "second");  // the next video is still loading: nothing is ready
    EXPECT_EQ(second, std::vector<bool>{false});
    RunFor(1.2);  // the first video plays to its end with no callback pending
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(analyst->events, (std::vector<std::string>{"ADStarted_zh", "ADCompleted_zh"}))
        << "a completion with no pending callback is still tracked";
    EXPECT_TRUE(Ads()->IsRewardedAdReady());
}

TEST_F(RewardedADSTest, ARequestWhileAVideoPlaysGetsTheNextReport) {
    ReadyAds();
    std::vector<bool> first, second;
    Request(first, "first");
    // Waiting for the load is what sets this test apart from the one before: the request now
    // reaches the service, which refuses it with ALREADY_SHOWING a frame later.
    RunFor(0.3);  // the next video is ready now, but the screen is taken
    Request(second, "second");
    Frames(1);
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("ALREADY_SHOWING"));
    // The first video plays on to its end, but its callback was replaced and stays silent.
    RunFor(1.0);
    EXPECT_TRUE(first.empty());
}

TEST_F(RewardedADSTest, ACompletionForAnotherPlacementAnswersFalse) {
    RewardedADS* ads = ReadyAds();
    std::vector<bool> results;
    Request(results);
    Frames(1);
    // Calls the report method directly with a unit that is not the current one. Even a completed
    // state then earns no reward, and the pending callback is used up.
    ads->OnShowComplete("Rewarded_iOS", eng::AdsShowCompletionState::Completed);
    EXPECT_EQ(results, std::vector<bool>{false});
    // The right unit, but neither a callback waiting nor a completed state: nothing is answered
    // and no ADCompleted is tracked.
    ads->OnShowComplete("Rewarded_Android", eng::AdsShowCompletionState::Unknown);
    EXPECT_EQ(results.size(), 1u) << "nothing pending any more";
    EXPECT_EQ(analyst->events, std::vector<std::string>{"ADStarted_zh"});
}

TEST_F(RewardedADSTest, ACallbackThatAsksAgainKeepsItsNewRequest) {
    ReadyAds();
    std::vector<bool> again;
    std::vector<bool> first;
    VeyAD::Inst()->ShowRewardedAd([&](bool ok) {
        first.push_back(ok);
        // This runs while the first answer is still being delivered. The finished callback must be
        // cleared before it is called, or clearing it afterwards would wipe the request stored
        // here.
        Request(again, "again");
    });
    RunFor(1.3);
    ASSERT_EQ(first, std::vector<bool>{true});
    Frames(2);
    RunFor(1.3);
    // The count is checked and not the value, so either answer passes as long as there is exactly
    // one.
    EXPECT_EQ(again.size(), 1u) << "the request made inside the callback is answered";
}

TEST_F(RewardedADSTest, InitialisationFailuresRetryEverySecondUntilOneSucceeds) {
    Service();  // made with the scripted settings
    eng::RewardedVideoService::Get().Settings().failInitialize = true;
    RewardedADS* ads = Ads();
    // Enough for the first attempt to fail. The one-second wait starts at that failure, so at 1.05
    // s in total there is still one attempt and at 1.25 s there are two.
    RunFor(0.15);
    EXPECT_EQ(Service().InitializeRequests(), 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "INTERNAL_ERROR - the ad service did not answer"));
    RunFor(0.9);
    EXPECT_EQ(Service().InitializeRequests(), 1) << "not before 1.0 s";
    RunFor(0.2);
    EXPECT_EQ(Service().InitializeRequests(), 2);
    Service().Settings().failInitialize = false;
    // Covers the rest of the one-second wait, the third initialisation and the load that follows
    // it.
    RunFor(1.3);  // the second attempt had already failed; the third succeeds
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_TRUE(ads->IsRewardedAdReady());
}

TEST_F(RewardedADSTest, LoadFailuresRetryEverySecond) {
    Service().Settings().failLoad = true;
    RewardedADS* ads = Ads();
    RunFor(0.25);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Error loading Ad Unit Rewarded_Android: NO_FILL - "));
    // Taken after the first failure, so the next 1.05 s hold exactly one retry.
    int loads = Service().LoadRequests();
    RunFor(1.05);
    EXPECT_EQ(Service().LoadRequests(), loads + 1);
    Service().Settings().failLoad = false;
    RunFor(1.3);
    EXPECT_TRUE(ads->IsRewardedAdReady());
}

// Destroying the overlay from outside stands for the video vanishing. Before the end it is
// reported as a skipped view, while on the end card the reward has already been given and nothing
// more is reported.
TEST_F(RewardedADSTest, AVideoTakenOffTheScreenCountsAsSkippedOnlyBeforeItsEnd) {
    ReadyAds();
    std::vector<bool> results;
    Request(results);
    RunFor(0.3);
    eng::GameObject::Destroy(Service().Overlay());
    Frames(2);
    EXPECT_EQ(results, std::vector<bool>{false});

    // Lets the next video load, which the skipped view has asked for.
    RunFor(0.3);
    std::vector<bool> second;
    Request(second);
    RunFor(1.1);
    ASSERT_EQ(second, std::vector<bool>{true});
    ASSERT_TRUE(Service().IsShowing()) << "the end card";
    eng::GameObject::Destroy(Service().Overlay());
    Frames(2);
    EXPECT_EQ(second, std::vector<bool>{true}) << "no second report";
    EXPECT_FALSE(Service().IsShowing());
}

}  // namespace
