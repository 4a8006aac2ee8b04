#include <gtest/gtest.h>

#include "framework/services/VeyAD.h"
#include "screens/rank/UIRankPlayPanel.h"
#include "screens/store/UILowPropertyMsgPanel.h"
#include "support/RankScreenFixture.h"
#include "support/ShortVideos.h"

namespace {

/// Rank questions reached through a watched video: the real ad service, whose end card stays until it is
/// closed, over the real screens.
class RankVideoClockTest : public WithEndCardUntilClosed<RankScreenFixture> {
protected:
    void SetUp() override {
        WithEndCardUntilClosed::SetUp();
        VeyAD::Inst();
        RunFor(0.3);  // initialised, first video loaded
    }
    eng::RewardedVideoService& Videos() { return eng::RewardedVideoService::Get(); }
    UIRankPlayPanel* Play() { return Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel); }
    /// Presses the item-lacking dialog's free button and plays the video until its end card shows.
    void WatchVideoFromTheDialog() {
        ASSERT_TRUE(
            Until([&] { return Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel) != nullptr; }));
        Frames(1);
        auto* dialog = Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel);
        ASSERT_TRUE(Click(dialog->R_GetFree_CommonButton->gameObject()));
        ASSERT_TRUE(Videos().IsShowing());
        RunFor(1.2);  // the video ends and its reward arrives; the end card covers the screen
        ASSERT_TRUE(Videos().IsShowing()) << "the end card";
        ASSERT_TRUE(Until([&] { return Play() != nullptr; })) << "the play screen opens under the card";
        ASSERT_TRUE(Videos().IsShowing()) << "the end card";
    }
    /// While the end card covers the question its clock stands; once it is closed the clock runs.
    void ExpectClockStartsWhenTheCardGoes() {
        RankGame* game = RankGame::Inst.Get();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(Play(), nullptr);
        RunFor(2);
        EXPECT_FLOAT_EQ(game->gameTicker, 0) << "the question is not visible yet";
        EXPECT_FLOAT_EQ(game->remainingPercent(), 1);
        EXPECT_FLOAT_EQ(Play()->R_FilledTime_Image->fillAmount, 1);
        Videos().PressClose();
        ASSERT_FALSE(Videos().IsShowing());
        RunFor(0.5);
        EXPECT_NEAR(game->gameTicker, 0.5, 0.05) << "the clock runs from the moment the question shows";
    }
};

TEST_F(RankVideoClockTest, AContinuePaidByAVideoStartsTheClockWhenTheVideoIsGone) {
    record().lastGameStatus = 1;  // lost, and no life left
    RankGame::ContinueGame(false);
    ASSERT_NO_FATAL_FAILURE(WatchVideoFromTheDialog());
    ExpectClockStartsWhenTheCardGoes();
}

TEST_F(RankVideoClockTest, ARefreshPaidByAVideoStartsTheNewClockWhenTheVideoIsGone) {
    RankGame::_EnterGame();
    ASSERT_TRUE(Until([&] { return Play() != nullptr; }));
    RunFor(1);
    RankGame::Inst->TryUseRefresh();  // no refresh item: the dialog
    ASSERT_NO_FATAL_FAILURE(WatchVideoFromTheDialog());
    EXPECT_FALSE(RankGame::Inst->isPause) << "the new question is in";
    ExpectClockStartsWhenTheCardGoes();
}

}  // namespace
