/*
 * Checks what happens when a rank action lacks its item: entry is held back or the running
 * question pauses, and a dialog offers a video in exchange. The tests drive the game through
 * RankGame, press the dialog's buttons and end the scripted ad as watched or skipped. Only a
 * watched video grants the action; a skipped one leaves things as they were.
 */
#include <gtest/gtest.h>

#include "screens/rank/UIRankPlayPanel.h"
#include "screens/store/UILowPropertyMsgPanel.h"
#include "support/RankScreenFixture.h"
#include "support/ScriptedAd.h"

namespace {

class RankItemLackingTest : public RankScreenFixture {
protected:
    void SetUp() override {
        RankScreenFixture::SetUp();
        ad = ScriptedAd::Install();
    }
    // Waits for the dialog, then runs one more frame before fetching it again. A failed wait is
    // recorded without stopping the test, so the result can be null.
    UILowPropertyMsgPanel* Dialog() {
        EXPECT_TRUE(
            Until([&] { return Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel) != nullptr; }));
        Frames(1);
        return Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel);
    }
    ScriptedAd* ad = nullptr;
};

TEST_F(RankItemLackingTest, EachLackingItemNamesItselfAndAWatchedVideoEntersForFree) {
    struct Case {
        int lastStatus;
        int itemId;
        const char* msg;
    };
    // A last status of 1 asks for a life, 0 asks for power.
    for (const Case& c :
         {Case{1, ItemId::LIFE, "复活卡不足，无法继续挑战"}, Case{0, ItemId::POWER, "体力不足"}}) {
        SCOPED_TRACE(c.msg);
        record().lastGameStatus = c.lastStatus;
        RankGame::ContinueGame(true);
        EXPECT_EQ(RankGame::Inst.Get(), nullptr);
        UILowPropertyMsgPanel* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->uiData->msg, c.msg);
        EXPECT_EQ(dialog->uiData->itemId, c.itemId);
        EXPECT_FALSE(dialog->uiData->closeCallback);
        ASSERT_TRUE(Click(dialog->R_GetFree_CommonButton->gameObject()));
        // Holds on the second pass too, so a finished ad must not stay pending.
        ASSERT_EQ(ad->pending.size(), 1u);
        ad->Finish(true);
        ASSERT_NE(RankGame::Inst.Get(), nullptr) << "entered without paying";
        EXPECT_EQ(items().GetItemAmount(c.itemId), 0);
        // The next pass expects no running game after ContinueGame, so this one has to be left
        // first.
        RankGame::ExitGame();
        RunFor(0.5);
    }
}

TEST_F(RankItemLackingTest, ASkippedVideoEntersNothing) {
    record().lastGameStatus = 1;
    RankGame::ContinueGame(false);
    ASSERT_TRUE(Click(Dialog()->R_GetFree_CommonButton->gameObject()));
    ad->Finish(false);
    EXPECT_EQ(RankGame::Inst.Get(), nullptr);
}

TEST_F(RankItemLackingTest, ARefreshWithoutItemPausesAndASkippedVideoResumesTheOldQuestion) {
    RankGame::_EnterGame();
    ASSERT_TRUE(Until([&] { return Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel) != nullptr; }));
    RankGame* game = RankGame::Inst.Get();
    auto question = game->poemWrapper;
    RunFor(0.5);
    game->TryUseRefresh();
    EXPECT_TRUE(game->isPause);
    // The clock value at the pause; it must still read this after a second with the dialog open.
    float stopped = game->gameTicker;
    UILowPropertyMsgPanel* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->uiData->msg, "换题卡不足");
    EXPECT_EQ(dialog->uiData->itemId, ItemId::REFRESH);
    RunFor(1);
    EXPECT_FLOAT_EQ(game->gameTicker, stopped) << "paused while the dialog is open";
    ASSERT_TRUE(Click(dialog->R_GetFree_CommonButton->gameObject()));
    ad->Finish(false);
    EXPECT_FALSE(game->isPause);
    EXPECT_EQ(game->poemWrapper, question) << "the old question goes on";
    RunFor(0.3);
    EXPECT_GT(game->gameTicker, stopped);

    RunFor(0.5);
    game->TryUseRefresh();
    ASSERT_TRUE(Click(Dialog()->R_GetFree_CommonButton->gameObject()));
    ad->Finish(true);
    EXPECT_FALSE(game->isPause);
    EXPECT_FLOAT_EQ(game->gameTicker, 0) << "a new question with the clock back at 0";

    // The dialog opens again here, so the watched video left no spare refresh item behind.
    game->TryUseRefresh();
    ASSERT_TRUE(Click(Dialog()->R_Close_Button->gameObject()));
    EXPECT_FALSE(game->isPause) << "closing resumes";
}

}  // namespace
