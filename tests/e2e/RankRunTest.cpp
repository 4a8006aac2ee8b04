// A whole rank run driven through the UI against the stand-in on loopback, with pictures of each screen.
#include <gtest/gtest.h>

#include "screens/leaderboard/UIRankPanel.h"
#include "screens/rank/UIRankEndPanel.h"
#include "screens/rank/UIRankEndQuitMsgPanel.h"
#include "screens/rank/UIRankPlayPanel.h"
#include "support/OffscreenScreenFixture.h"
#include "support/RankScreenFixture.h"
#include "support/TempDir.h"

namespace {

class RankRunTest : public OffscreenScreenFixture<RankScreenFixture> {
protected:
    void Shot(const char* name) {
        host_->RenderFrame();
        Save(name);
    }
    template <class T>
    T* WaitPanel(int key) {
        EXPECT_TRUE(Until([&] { return Panel<T>(key) != nullptr; })) << "screen " << key;
        Frames(1);
        return Panel<T>(key);
    }
    /// The play screen of the current question (a new one after each continue), once its choices have
    /// settled as a player would see them.
    UIRankPlayPanel* PlayScreen(RankGame* game) {
        EXPECT_TRUE(Until([&] {
            auto* p = Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel);
            return p && RankGame::Inst.Get() == game && p->R_Poem_PoemComp->data == game->poemWrapper;
        }));
        RunFor(0.5);
        return Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel);
    }
    /// Clicks the right choice, or a wrong one.
    bool Answer(UIRankPlayPanel* panel, bool right) {
        PoemComp* poem = panel->R_Poem_PoemComp.Get();
        for (auto& item : poem->mSelectionGroup->items)
            if (item.Get() && (item->content == poem->questionLine) == right)
                return Click(item->gameObject());
        return false;
    }
    /// Waits for the result screen of the question just answered.
    UIRankEndPanel* ResultScreen() {
        EXPECT_TRUE(Until([&] { return Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel) != nullptr; }));
        RunFor(0.4);
        return Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel);
    }
    /// Replaces the in-memory models (another player's device starts with its own).
    void FreshModels() {
        eng::GameObject::Destroy(&GameModels::Inst()->GetGameObject());
        Frames(1);
    }
};

TEST_F(RankRunTest, EnterAnswerSeeThePositionContinueLoseContinueWithALifeAndQuit) {
    // Another local player (its own data folder, so its own device id) plays a rank game first.
    TempDir other("second_player");
    eng::DataDirectory::Set(other.Path());
    FreshModels();
    GameModels::Inst()->playerData->name = "明月";
    items().IncreaseItem(ItemId::POWER, 5);
    std::string otherUid = GameModels::Inst()->playerData->uid();
    RankGame::ContinueGame(true);
    ASSERT_TRUE(Answer(PlayScreen(RankGame::Inst.Get()), true));
    ASSERT_TRUE(Until([&] { return record().realTimeRank == 1; }));
    RankGame::ExitGame();
    RunFor(0.5);

    // This device's player; some earlier players are on the boards already.
    eng::DataDirectory::Set(data_->Path());
    FreshModels();
    GameModels::Inst()->playerData->name = "清风";
    std::string me = GameModels::Inst()->playerData->uid();
    ASSERT_NE(me, otherUid);
    Listed(1, "a01_李白", 9400);
    Listed(1, "a02_杜甫", 4100);
    Listed(1, "a03_王维", 350);
    Listed(1, "a04_苏轼", 120);
    server->RunOnServer([&] {
        server->Ranks().RecordMatchRating("zh", "a01", "李白", 1620);
        server->Ranks().RecordMatchRating("zh", "a03", "王维", 1540);
        server->Ranks().RecordMatchRating("zh", "a02", "杜甫", 1475);
        server->Ranks().RecordMatchRating("zh", "a05", "孟浩然", 1390);
        server->Ranks().RecordMatchRating("zh", me, "清风", 1500);
    });
    items().IncreaseItem(ItemId::POWER, 10);
    items().IncreaseItem(ItemId::LIFE, 1);
    items().IncreaseItem(ItemId::REFRESH, 2);

    // Enter from the main screen's way in: the mode's energy is paid.
    RankGame::ContinueGame(true);
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), 5);
    RankGame* first = RankGame::Inst.Get();
    UIRankPlayPanel* play = PlayScreen(first);
    ASSERT_NE(play, nullptr);
    RunFor(2);
    EXPECT_LT(play->R_FilledTime_Image->fillAmount, 1.0f);
    Shot("rank-run-play.png");

    // A right answer: the stamp, then the result screen, then the position from the rank service.
    ASSERT_TRUE(Answer(play, true));
    EXPECT_EQ(play->R_Result_Animator->GetInteger("State"), 1);
    UIRankEndPanel* result = ResultScreen();
    ASSERT_NE(result, nullptr);
    int score = first->levelScore;
    EXPECT_GT(score, 0);
    EXPECT_EQ(result->R_LevelScore_Text->text, "+" + std::to_string(score));
    ASSERT_TRUE(Until([&] { return !result->R_RankLoading->ActiveSelf(); }));
    int position = record().realTimeRank;
    EXPECT_GT(position, 0);
    EXPECT_EQ(result->R_Rank_Text->text, "当前排名：" + std::to_string(position));
    Shot("rank-run-result.png");

    // The leaderboard from the result screen: both local players are on it.
    ASSERT_TRUE(Click(result->R_Rank_Button->gameObject()));
    auto* board = WaitPanel<UIRankPanel>(UIEnums::UIRankPanel);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(Until([&] { return board->R_Ctrl_RankPlayDataList->GetGameObject().ActiveSelf(); }));
    const auto& rows = *GameRankData::Inst()->rankDataList;
    auto listed = [&](const std::string& uid) {
        return std::any_of(rows.begin(), rows.end(), [&](const RankData& r) { return r.uid == uid; });
    };
    EXPECT_TRUE(listed(me));
    EXPECT_TRUE(listed(otherUid)) << "the second local player is on this player's board";
    EXPECT_EQ(GameRankData::Inst()->mineRankData->rank, position);
    RunFor(0.3);
    Shot("rank-run-leaderboard-rank.png");
    ASSERT_TRUE(Click(board->R_Match_Toggle->gameObject()));
    ASSERT_TRUE(Until([&] { return board->R_Ctrl_MatchPlayDataList->GetGameObject().ActiveSelf(); }));
    RunFor(0.3);
    Shot("rank-run-leaderboard-match.png");
    ASSERT_TRUE(Click(board->R_Back_Button->gameObject()));
    RunFor(0.5);
    EXPECT_EQ(Panel<UIRankPanel>(UIEnums::UIRankPanel), nullptr);

    // Continue after a right answer costs nothing; this time the answer is wrong.
    int power = items().GetItemAmount(ItemId::POWER);
    ASSERT_TRUE(Click(result->R_Continue_CommonButton->gameObject()));
    RankGame* second = RankGame::Inst.Get();
    ASSERT_NE(second, first);
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), power);
    play = PlayScreen(second);
    ASSERT_TRUE(Answer(play, false));
    EXPECT_EQ(play->R_Result_Animator->GetInteger("State"), 2);
    result = ResultScreen();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->R_LevelScore_Text->text, "+0");
    EXPECT_EQ(result->R_Continue_CommonButton->mLabel->text, "使用复活卡继续");

    // Continue with a life, then quit from the next result.
    ASSERT_TRUE(Click(result->R_Continue_CommonButton->gameObject()));
    EXPECT_EQ(items().GetItemAmount(ItemId::LIFE), 0);
    RankGame* third = RankGame::Inst.Get();
    ASSERT_NE(third, second);
    play = PlayScreen(third);
    ASSERT_TRUE(Answer(play, true));
    result = ResultScreen();
    ASSERT_NE(result, nullptr);
    int thirdScore = third->levelScore;  // the game object goes when the player quits
    ASSERT_TRUE(Click(result->R_Quit_CommonButton->gameObject()));
    auto* quit = WaitPanel<UIRankEndQuitMsgPanel>(UIEnums::UIRankEndQuitMsgPanel);
    ASSERT_NE(quit, nullptr);
    RunFor(0.3);
    Shot("rank-run-quit.png");
    ASSERT_TRUE(Click(quit->R_Quit_CommonButton->gameObject()));
    RunFor(0.5);
    EXPECT_EQ(RankGame::Inst.Get(), nullptr);
    EXPECT_EQ(Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel), nullptr);
    EXPECT_EQ(Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel), nullptr);
    EXPECT_EQ(Panel<UIRankEndQuitMsgPanel>(UIEnums::UIRankEndQuitMsgPanel), nullptr);
    EXPECT_EQ(record().maxScore, score + thirdScore);
}

}  // namespace
