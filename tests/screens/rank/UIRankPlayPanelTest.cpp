/*
 * Plays a rank question on its screen and checks the countdown, the answer and the refresh button.
 * Tests enter a real game, shorten or move its clock through the shared game instance, and then
 * let time pass or click a choice. The panel follows that instance, so changes to the ticker and
 * the level row show on it without reopening. The end of a question locks the choices, reveals the
 * line and later opens the result.
 */
#include <gtest/gtest.h>

#include "screens/rank/UIRankEndPanel.h"
#include "screens/rank/UIRankPlayPanel.h"
#include "support/RankScreenFixture.h"

namespace {

class UIRankPlayPanelTest : public RankScreenFixture {
protected:
    /// Enters a rank game and waits for its play screen.
    UIRankPlayPanel* Enter() {
        RankGame::_EnterGame();
        EXPECT_TRUE(Until([&] { return Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel) != nullptr; }));
        Frames(1);
        return Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel);
    }
    // Puts a changed copy of the level row in place, so the row the game was given stays untouched
    // for other users. The clock restarts at 0, which makes the full time available from this call
    // on.
    static void GiveTime(int seconds) {
        auto row = std::make_shared<LevelConfigData>(*RankGame::Inst->levelData);
        row->time = seconds;
        RankGame::Inst->levelData = row;
        RankGame::Inst->gameTicker = 0;
    }
    // The right choice is the one whose text equals the missing line; asking for a wrong one gives
    // the first that differs. Empty slots are skipped, and null comes back if nothing fits.
    static SelectionItem* Choice(UIRankPlayPanel* panel, bool right) {
        PoemComp* poem = panel->R_Poem_PoemComp.Get();
        for (auto& item : poem->mSelectionGroup->items)
            if (item.Get() && (item->content == poem->questionLine) == right) return item.Get();
        return nullptr;
    }
};

TEST_F(UIRankPlayPanelTest, ATimeOutEndsTheQuestionAsWrongRevealsTheLineAndOpensTheResult) {
    UIRankPlayPanel* panel = Enter();
    ASSERT_NE(panel, nullptr);
    GiveTime(1);
    EXPECT_FALSE(panel->R_Poem_PoemComp->questionLine.empty());
    EXPECT_EQ(panel->R_Poem_PoemComp->mTitleText->text,
              RankGame::Inst->poemWrapper->poem->title.value_or(""));
    RunFor(0.5);
    // Half of the single second has passed; the tolerance allows for frame steps.
    EXPECT_NEAR(panel->R_FilledTime_Image->fillAmount, 0.5, 0.05);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the last digit open.
    EXPECT_EQ(panel->R_SurplusTime_Text->text.rfind("剩余 0.", 0), 0u) << panel->R_SurplusTime_Text->text;
    // 0.5 plus 0.55 goes just past the 1 second limit, yet stays short of the 0.2 s delay before
    // the reveal.
    RunFor(0.55);
    ASSERT_TRUE(RankGame::Inst->isGameEnd);
    // State 2 is the wrong stamp; a right answer sets 1.
    EXPECT_EQ(panel->R_Result_Animator->GetInteger("State"), 2);
    EXPECT_TRUE(panel->R_Poem_PoemComp->mSelectionGroup->gameEnd) << "choices locked";
    EXPECT_FLOAT_EQ(panel->R_Poem_PoemComp->answerText->color.a, 0) << "not revealed before 0.2 s";
    // Taken after the end, to show that the bar stays put while the text goes to 0.0.
    float keptFill = panel->R_FilledTime_Image->fillAmount;
    RunFor(0.25);
    EXPECT_GT(panel->R_Poem_PoemComp->answerText->color.a, 0) << "revealing";
    EXPECT_EQ(Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel), nullptr);
    ASSERT_TRUE(Until([&] { return Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel) != nullptr; }));
    EXPECT_EQ(panel->R_SurplusTime_Text->text, "剩余 0.0 秒");
    EXPECT_FLOAT_EQ(panel->R_FilledTime_Image->fillAmount, keptFill) << "the bar keeps its fill";
    // The same status that makes continuing ask for a life.
    EXPECT_EQ(record().lastGameStatus, 1);
}

TEST_F(UIRankPlayPanelTest, ARightAnswerWithHalfTheTimeLeftStampsRightAndScores500) {
    UIRankPlayPanel* panel = Enter();
    GiveTime(10);
    // 5 of 10 seconds used, which is worth 500 points.
    RankGame::Inst->gameTicker = 5;
    ASSERT_TRUE(Click(Choice(panel, true)->gameObject()));
    EXPECT_EQ(panel->R_Result_Animator->GetInteger("State"), 1);
    EXPECT_EQ(RankGame::Inst->levelScore, 500);
    EXPECT_FALSE(panel->R_Refresh_Button->interactable) << "no refresh for a question that is over";
}

TEST_F(UIRankPlayPanelTest, ARefreshSpendsOneAndShowsANewQuestionOnTheSameScreen) {
    items().IncreaseItem(ItemId::REFRESH, 3);
    UIRankPlayPanel* panel = Enter();
    Frames(1);
    EXPECT_EQ(panel->R_RefreshAmount_Text->text, "换一题（消耗 1，剩余 3）");
    RunFor(1);
    ASSERT_TRUE(Click(panel->R_Refresh_Button->gameObject()));
    Frames(2);
    EXPECT_EQ(Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel), panel) << "the same screen";
    EXPECT_EQ(panel->R_RefreshAmount_Text->text, "换一题（消耗 1，剩余 2）");
    // A full second had run before the press, so a value this small means the clock was restarted.
    EXPECT_LT(RankGame::Inst->gameTicker, 0.1f);
    EXPECT_EQ(Heard("Audio/Click"), 1);
    EXPECT_EQ(panel->refreshAnimator->CurrentState(), "Spin");

    // After the answer a press spends nothing.
    ASSERT_TRUE(Click(Choice(panel, false)->gameObject()));
    // Answering disables the button, so it is switched back on to let the click reach the handler,
    // which has to refuse by itself.
    panel->R_Refresh_Button->interactable = true;  // even if the button were pressable
    ASSERT_TRUE(Click(panel->R_Refresh_Button->gameObject()));
    EXPECT_EQ(items().GetItemAmount(ItemId::REFRESH), 2);
}

}  // namespace
