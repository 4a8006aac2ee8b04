#include <gtest/gtest.h>

#include "framework/services/VeyAD.h"
#include "screens/match/MatchFlowFixture.h"
#include "screens/store/UILowPropertyMsgPanel.h"
#include "support/ShortVideos.h"

namespace {

/// A match paid by a watched video: the real ad service, whose end card stays until it is closed, over the
/// real screens, against a robot of the stand-in.
class MatchVideoClockTest : public WithEndCardUntilClosed<MatchFlowFixture> {};

TEST_F(MatchVideoClockTest, TheFirstQuestionsClockStartsWhenTheVideoIsGone) {
    poemserver::MatchSettings settings;
    settings.robotAfterSeconds = 0.2;
    StartServer(settings);
    VeyAD::Inst();
    RunFor(0.3);  // initialised, first video loaded
    GameModels::Inst()->itemsData->itemDict[ItemId::POWER] = 0;
    MatchGame::BeginGame();
    ASSERT_TRUE(PumpReal([&] { return Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel); }));
    Frames(2);
    auto* dialog = Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel);
    ASSERT_TRUE(eng::UiAutomation::Click(dialog->R_GetFree_CommonButton->gameObject()));
    Frames(1);
    auto& videos = eng::RewardedVideoService::Get();
    ASSERT_TRUE(videos.IsShowing());
    RunFor(1.2);  // watched: the match is paid for, the end card still covers the screen
    ASSERT_TRUE(PumpReal([&] { return Play() && MatchGame::Inst() && !Play()->poemEnd; }));
    ASSERT_TRUE(videos.IsShowing()) << "the end card";
    float limit = static_cast<float>(Play()->levelConfigData->time);
    RunFor(2);
    EXPECT_FLOAT_EQ(Play()->poemTicker, limit) << "the question is not visible yet";
    videos.PressClose();
    ASSERT_FALSE(videos.IsShowing());
    RunFor(0.5);
    EXPECT_NEAR(limit - Play()->poemTicker, 0.5, 0.05) << "the clock runs from the moment the question shows";
}

}  // namespace
