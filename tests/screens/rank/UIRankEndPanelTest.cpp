/*
 * Checks the rank result screen and its quit dialog, from the score, title, stars and position
 * shown to where their buttons lead. A test first ends a question with a chosen time left, then
 * opens the result, which reads the outcome from the running game and the saved record. The
 * position arrives separately and may come before or after the panel opens. Quitting passes
 * through a second dialog, which either ends rank mode or plays on.
 */
#include <gtest/gtest.h>

#include "screens/rank/UIRankEndPanel.h"
#include "screens/rank/UIRankEndQuitMsgPanel.h"
#include "screens/widgets/TitleStarComp.h"
#include "support/RankScreenFixture.h"

namespace {

class UIRankEndPanelTest : public RankScreenFixture {
protected:
    /// A rank question answered (or missed) with a share of its 10 seconds left.
    void Answer(bool right, float secondsLeft) {
        // Entering comes first because it creates the game whose row and clock are replaced here.
        // The clock counts up, so 5 seconds left means a ticker of 5, and OnGameEnd must run last
        // to score with these values.
        RankGame::_EnterGame();
        RankGame* game = RankGame::Inst.Get();
        auto row = std::make_shared<LevelConfigData>();
        row->time = 10;
        game->levelData = row;
        game->gameTicker = 10 - secondsLeft;
        game->OnGameEnd(right, false);
    }
    // Opens the result for the question ended by Answer and gives it one frame to fill in. The
    // wait only records a failure, so the returned panel can be null.
    UIRankEndPanel* OpenEnd() {
        UIManager::OpenPanel(UIEnums::UIRankEndPanel, 1);
        EXPECT_TRUE(Until([&] { return Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel) != nullptr; }));
        Frames(1);
        return Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel);
    }
    // Copies the fill of the stars in array order, so a test can compare a whole row at once.
    static std::vector<float> Fills(TitleStarComp* stars) {
        std::vector<float> out;
        for (auto& s : stars->starArray) out.push_back(s->fillAmount);
        return out;
    }
};

TEST_F(UIRankEndPanelTest, StarsFillByTheFractionTowardsTheNextTitle) {
    auto* obj = eng::GameObject::New("Stars");
    auto* stars = obj->AddComponent<TitleStarComp>();
    // Empties only the array; the images of earlier cases stay on the object but no longer take
    // part.
    auto build = [&](int n) {
        stars->starArray.clear();
        for (int i = 0; i < n; ++i) stars->starArray.push_back(obj->AddComponent<eng::Image>());
    };
    struct Case {
        int n;
        float p;
        std::vector<float> fills;
    };
    // The share times the number of stars is spread from the left: 0.5 of 5 stars is 2.5, giving
    // two full, one half and two empty. Shares below 0 or above 1 count as 0 and 1.
    for (const Case& c :
         {Case{5, 0.5f, {1, 1, 0.5f, 0, 0}}, Case{4, 0.25f, {1, 0, 0, 0}}, Case{5, 1, {1, 1, 1, 1, 1}},
          Case{5, 0, {0, 0, 0, 0, 0}}, Case{3, -0.4f, {0, 0, 0}}, Case{3, 1.7f, {1, 1, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.n << " stars at " << c.p);
        build(c.n);
        stars->SetTotalPercentage(c.p);
        auto got = Fills(stars);
        // The sizes must agree before the loop, which indexes both lists.
        ASSERT_EQ(got.size(), c.fills.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.fills[i], 1e-5);
    }
}

// Half the time left is worth 500, so a best of 1000 becomes 1500.
TEST_F(UIRankEndPanelTest, ARightAnswerShowsItsScoreEnergyTitleAndThePositionOnceItArrives) {
    record().maxScore = 1000;
    Answer(true, 5);
    UIRankEndPanel* panel = OpenEnd();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->R_MaxScore_Text->text, "1500");
    EXPECT_EQ(panel->R_LevelScore_Text->text, "+500");
    EXPECT_EQ(panel->R_LevelScore_Text->color, panel->hasScoreColor);
    EXPECT_TRUE(panel->R_PowerAdd_Text->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->R_PowerAdd_Text->text, "+4");
    EXPECT_EQ(panel->R_Title_Text->text, "童生");
    EXPECT_EQ(panel->R_NextTitle_Text->text, "下一称号：秀才");
    // 1500 of 3000 is 0.5, and half of five stars is 2.5, so the third star is half full.
    EXPECT_NEAR(panel->R_Stars_TitleStarComp->starArray[2]->fillAmount, 0.5, 1e-5) << "half-way to 3000";
    EXPECT_EQ(panel->R_Continue_CommonButton->mLabel->text, "继续挑战");
    EXPECT_EQ(panel->R_Quit_CommonButton->mLabel->text, "结束挑战");
    EXPECT_EQ(Heard("Audio/RankEnd"), 1);
    // The position may already have arrived by the time the panel is up, so the waiting state is
    // checked only while the rank is still negative.
    if (record().realTimeRank < 0) {
        EXPECT_TRUE(panel->R_RankLoading->ActiveSelf());
        EXPECT_EQ(panel->R_Rank_Text->text, "当前排名：");
    }
    ASSERT_TRUE(Until([&] { return !panel->R_RankLoading->ActiveSelf(); }));
    EXPECT_EQ(panel->R_Rank_Text->text, "当前排名：1");
}

TEST_F(UIRankEndPanelTest, AMissedQuestionShowsNothingWonAndOffersALife) {
    Answer(false, 5);
    // Waiting for the position before opening is what lets the test expect no loading mark at all.
    ASSERT_TRUE(Until([&] { return record().realTimeRank > 0; }));
    UIRankEndPanel* panel = OpenEnd();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->R_LevelScore_Text->text, "+0");
    EXPECT_EQ(panel->R_LevelScore_Text->color, panel->noScoreColor);
    EXPECT_FALSE(panel->R_PowerAdd_Text->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->R_Continue_CommonButton->mLabel->text, "使用复活卡继续");
    EXPECT_EQ(Heard("Audio/SoloLose"), 1);
    EXPECT_FALSE(panel->R_RankLoading->ActiveSelf()) << "the position was known before opening";
    EXPECT_EQ(panel->R_Rank_Text->text, "当前排名：1");
}

TEST_F(UIRankEndPanelTest, ARightAnswerInTheLastThousandthScoresNothingButTheRunGoesOn) {
    Answer(true, 0.001f);
    UIRankEndPanel* panel = OpenEnd();
    EXPECT_EQ(panel->R_LevelScore_Text->text, "+0");
    EXPECT_EQ(panel->R_LevelScore_Text->color, panel->noScoreColor);
    EXPECT_EQ(Heard("Audio/SoloLose"), 1);
    EXPECT_EQ(panel->R_Continue_CommonButton->mLabel->text, "继续挑战");
}

TEST_F(UIRankEndPanelTest, TheTopTitleFillsEveryStarOnBothScreens) {
    // A best far beyond the titles leaves no next title to measure against, so the stars are
    // simply full.
    record().maxScore = 2000000;
    Answer(true, 10);
    UIRankEndPanel* panel = OpenEnd();
    EXPECT_EQ(panel->R_NextTitle_Text->text, "已获得最高称号");
    for (float f : Fills(panel->R_Stars_TitleStarComp.Get())) EXPECT_FLOAT_EQ(f, 1);
    ASSERT_TRUE(Click(panel->R_Quit_CommonButton->gameObject()));
    ASSERT_TRUE(
        Until([&] { return Panel<UIRankEndQuitMsgPanel>(UIEnums::UIRankEndQuitMsgPanel) != nullptr; }));
    Frames(1);
    auto* quit = Panel<UIRankEndQuitMsgPanel>(UIEnums::UIRankEndQuitMsgPanel);
    EXPECT_EQ(quit->R_Msg_Text->text, "确定要结束本轮排位赛吗？");
    EXPECT_EQ(quit->R_NextTitle_Text->text, "已获得最高称号");
    for (float f : Fills(quit->R_Stars_TitleStarComp.Get())) EXPECT_FLOAT_EQ(f, 1);
}

TEST_F(UIRankEndPanelTest, ConfirmingTheQuitClosesTheDialogThenLeavesRankMode) {
    Answer(true, 5);
    UIRankEndPanel* panel = OpenEnd();
    // Refs instead of raw pointers, because both panels are destroyed during the test and a Ref
    // then reads as null.
    eng::Ref<UIRankEndPanel> end(panel);
    ASSERT_TRUE(Click(panel->R_Quit_CommonButton->gameObject()));
    ASSERT_TRUE(
        Until([&] { return Panel<UIRankEndQuitMsgPanel>(UIEnums::UIRankEndQuitMsgPanel) != nullptr; }));
    Frames(1);
    auto* quit = Panel<UIRankEndQuitMsgPanel>(UIEnums::UIRankEndQuitMsgPanel);
    EXPECT_EQ(quit->R_Continue_CommonButton->mLabel->text, "继续答题");
    eng::Ref<UIRankEndQuitMsgPanel> dialog(quit);
    ASSERT_TRUE(Click(quit->R_Quit_CommonButton->gameObject()));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "RankGame Exit Game"));
    // The game is gone right after the click, while the panels get half a second to close.
    EXPECT_EQ(RankGame::Inst.Get(), nullptr);
    RunFor(0.5);
    EXPECT_FALSE(dialog.Get());
    EXPECT_FALSE(end.Get());
}

TEST_F(UIRankEndPanelTest, PlayingOnFromTheDialogStartsTheNextQuestionForFree) {
    items().IncreaseItem(ItemId::POWER, 3);
    Answer(true, 5);
    // Kept only to compare addresses with the next game; it must not be dereferenced once the new
    // question has started.
    RankGame* answered = RankGame::Inst.Get();
    UIRankEndPanel* panel = OpenEnd();
    ASSERT_TRUE(Click(panel->R_Quit_CommonButton->gameObject()));
    ASSERT_TRUE(
        Until([&] { return Panel<UIRankEndQuitMsgPanel>(UIEnums::UIRankEndQuitMsgPanel) != nullptr; }));
    Frames(1);
    ASSERT_TRUE(Click(
        Panel<UIRankEndQuitMsgPanel>(UIEnums::UIRankEndQuitMsgPanel)->R_Continue_CommonButton->gameObject()));
    ASSERT_NE(RankGame::Inst.Get(), nullptr);
    EXPECT_NE(RankGame::Inst.Get(), answered);
    EXPECT_FALSE(RankGame::Inst->isGameEnd);
    // Entering a question normally costs power, so 7 shows that playing on from the dialog is
    // free.
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), 7) << "3 plus the reward of 4, nothing spent";
}

}  // namespace
