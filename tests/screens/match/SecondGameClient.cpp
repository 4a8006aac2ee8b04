// The second game client of the two-player match flow test, run by that test in a process of its own: joins
// the match server named by POEM_PEER_BASE_URL and POEM_PEER_MATCH_URL, plays one match through its screens
// (the first question wrong, the others right, the last a while after the other player is done) and leaves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "screens/match/MatchFlowFixture.h"

namespace {

class SecondGameClient : public MatchFlowFixture {};

TEST_F(SecondGameClient, PlaysOneMatchThroughItsScreens) {
    const char* base = std::getenv("POEM_PEER_BASE_URL");
    const char* match = std::getenv("POEM_PEER_MATCH_URL");
    ASSERT_TRUE(base && match) << "run by the match flow test, which names its stand-in";
    UseServer(base, match);
    GameModels::Inst()->playerData->name = "杜甫";

    MatchGame::BeginGame();
    ASSERT_TRUE(PumpReal([&] { return Play() && MatchGame::Inst() && MatchGame::Inst()->isGameBegin; }, 30));
    MatchGame* game = MatchGame::Inst();
    EXPECT_EQ(game->playersData[0].uid, Uid());
    EXPECT_EQ(game->playersData[1].name, "李白");
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(OnQuestion(i)) << i;
        RunFor(0.5);
        ASSERT_TRUE(Answer(i != 0)) << i;
    }
    // The last answer waits for the other player, whose screen meanwhile says it waits; the clock runs
    // slowly here so that this question does not time out in the meantime.
    ASSERT_TRUE(OnQuestion(4));
    ASSERT_TRUE(PumpReal([&] { return Answered(Opponent()) == 5; }, 30, 30));
    PumpReal([] { return false; }, 1.5, 30);  // time for the other screen to show that it waits
    EXPECT_FALSE(Play()->R_Waiting_Text->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Answer(true));
    ASSERT_TRUE(PumpReal([&] { return End() != nullptr && MatchGame::Inst()->IsGameEnd; }, 30));
    RunFor(0.5);
    Save("match-second-player-result.png");

    auto& scores = game->scoresData;
    EXPECT_EQ(scores[0].uid, Uid());
    EXPECT_EQ(scores[0].result, (std::vector<int32_t>{2, 1, 1, 1, 1}));
    EXPECT_EQ(scores[1].result, (std::vector<int32_t>{1, 1, 2, 1, 1}));
    EXPECT_EQ(Stats().totalPoemPlay, 5);
    EXPECT_EQ(Stats().correctPoemPlay, 4);
    EXPECT_EQ(End()->mepcList[0]->winMonster->ActiveSelf(), scores[0].gameScore > scores[1].gameScore);
    ASSERT_TRUE(eng::UiAutomation::Click(End()->R_Quit_CommonButton->gameObject()));
    RunFor(0.5);
    EXPECT_EQ(MatchGame::Inst(), nullptr);
}

}  // namespace
