#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/match/MatchFlowFixture.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

class MatchFlowTest : public MatchFlowFixture {};

TEST_F(MatchFlowTest, TwoGameClientsMatchedWithEachOtherPlayToTheEnd) {
    poemserver::MatchSettings settings;
    // Far longer than the 60 s allowed below for the pairing, so that the robot does not step in
    // before the second client joins.
    settings.robotAfterSeconds = 120;
    StartServer(settings);
    int powerBefore = Power();

    MatchGame::BeginGame();
    ASSERT_TRUE(PumpLoaded());
    EXPECT_EQ(Power(), powerBefore - MatchGame::MatchCost());
    ASSERT_NE(Ready(), nullptr);
    EXPECT_EQ(Ready()->R_Title_Text->text, "正在匹配对手");
    RunFor(2.05);
    EXPECT_EQ(Ready()->R_Countdown_Text->text, "6");
    Save("match-countdown.png");

    // The other player is a second game client in a process of its own on the same stand-in.
    TempDir scratch("second_client");
    // The child learns the addresses through its environment. scratch is declared first, so the
    // directory outlives the process object whose output goes there.
    ChildProcess other(
        POEM_SECOND_GAME_CLIENT,
        {{"POEM_PEER_BASE_URL", server->BaseUrl()}, {"POEM_PEER_MATCH_URL", BaseGame::MatchServerUrl}},
        scratch.Path() / "output.txt");
    ASSERT_TRUE(other.Started());
    ASSERT_TRUE(PumpReal([&] { return Play() && MatchGame::Inst()->isGameBegin; }, 60)) << other.Output();
    MatchGame* game = MatchGame::Inst();
    EXPECT_EQ(game->playersData[0].uid, Uid());
    EXPECT_EQ(game->playersData[1].name, "杜甫");
    EXPECT_NE(Opponent(), Uid());
    ASSERT_EQ(game->poem_data.size(), 5u);
    RunFor(1.2);
    EXPECT_EQ(Ready(), nullptr) << "the countdown closes 1 s after the start";

    // Question 0: the other client answers it wrong; this one right, 3 s later than it could have. The
    // clock runs slowly while the other client answers, so that it does not run out meanwhile.
    ASSERT_TRUE(OnQuestion(0));
    ASSERT_TRUE(PumpReal([&] { return Answered(Opponent()) >= 1; }, 30, 30)) << other.Output();
    // poemTicker counts down, so the level's time less the ticker is how long the question has
    // been shown. For example, 20 s less 18.5 s is 1.5 s, and after 3 s more the answer must be
    // recorded at about 4.5 s.
    float shownFor = static_cast<float>(Play()->levelConfigData->time) - Play()->poemTicker;
    RunFor(3.0);
    ASSERT_TRUE(Answer(true));
    ASSERT_TRUE(PumpReal([&] { return game->GetResultArray(Uid())[0] == 1; }));
    RunFor(0.6);
    EXPECT_EQ(Marks(Uid())[0], RightColor(Uid()));
    EXPECT_EQ(Marks(Opponent())[0], WrongColor(Opponent()));
    EXPECT_NEAR(game->poemResultDict[Uid()][0].useSeconds, shownFor + 3.0f, 0.1f);
    Save("match-question.png");

    // The rest, one wrong, before the other client's last answer: this screen waits for it.
    for (int i = 1; i < 5; ++i) {
        ASSERT_TRUE(OnQuestion(i)) << i;
        ASSERT_TRUE(Answer(i != 2)) << i;
    }
    // The second client gives its last answer only after it has seen five from here, which gives
    // the waiting text its turn.
    ASSERT_TRUE(PumpReal([&] { return Play()->R_Waiting_Text->GetGameObject().ActiveSelf(); }));
    EXPECT_EQ(Play()->R_Waiting_Text->text, "等待对手作答……");
    EXPECT_EQ(game->GetCurrentLevelId(), nullptr) << "the server moved this player past the last question";
    RunFor(0.4);
    Save("match-waiting.png");
    ASSERT_TRUE(PumpReal([&] { return End() != nullptr && game->IsGameEnd; }, 30)) << other.Output();
    RunFor(0.5);
    Save("match-result.png");

    auto& scores = game->scoresData;
    EXPECT_EQ(scores[0].uid, Uid());
    EXPECT_EQ(scores[1].uid, Opponent());
    EXPECT_EQ(scores[0].result, (std::vector<int32_t>{1, 1, 2, 1, 1}));
    EXPECT_EQ(scores[1].result, (std::vector<int32_t>{2, 1, 1, 1, 1}));
    EXPECT_EQ(Stats().totalPoemPlay, 5);
    EXPECT_EQ(Stats().correctPoemPlay, 4);
    EXPECT_EQ(Stats().eloScore, scores[0].eloScore);
    UIMatchEndPanel* end = End();
    ASSERT_EQ(end->mepcList.size(), 2u);
    EXPECT_EQ(end->mepcList[0]->scoreText->text, "+" + std::to_string(scores[0].gameScore));
    EXPECT_EQ(end->mepcList[0]->winMonster->ActiveSelf(), scores[0].gameScore > scores[1].gameScore);
    EXPECT_EQ(end->mepcList[1]->winMonster->ActiveSelf(), scores[0].gameScore < scores[1].gameScore);

    // scores refers into the game, and this click ends the game, so the checks on the scores have
    // to come before it.
    ASSERT_TRUE(eng::UiAutomation::Click(end->R_Quit_CommonButton->gameObject()));
    RunFor(0.5);
    EXPECT_EQ(MatchGame::Inst(), nullptr);
    EXPECT_EQ(End(), nullptr);
    EXPECT_EQ(Play(), nullptr);
    EXPECT_EQ(MatchGameNetClient::Inst()->Socket(), nullptr);
    // A GoogleTest program exits with 0 only when its checks passed, so this brings in the other
    // client's own verdict.
    EXPECT_EQ(other.Wait(30), 0) << other.Output();
}

TEST_F(MatchFlowTest, APlayerAloneIsMatchedWithARobotAndPlaysToTheEnd) {
    poemserver::MatchSettings settings;
    settings.robotAfterSeconds = 0.5;
    settings.robotDelayScale = 0.05;
    settings.reloadSeconds = 0.05;
    StartServer(settings);

    MatchGame::BeginGame();
    ASSERT_TRUE(PumpLoaded());
    RunFor(0.3);
    Save("match-countdown-robot.png");
    ASSERT_TRUE(PumpReal([&] { return Play() != nullptr; }));
    MatchGame* game = MatchGame::Inst();
    std::string robot = Opponent();
    EXPECT_NE(robot, Uid());
    EXPECT_FALSE(game->playersData[1].name.empty());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(OnQuestion(i)) << i;
        // Question 3 is left to its clock. For a level time of 20 s that makes 205 frames of 0.1
        // s, half a second past the end, and the result below holds a 2 at index 3.
        if (i == 3) {
            // The clock runs out (in coarse frames, to keep the test quick): a wrong answer.
            engine().StepFrames(static_cast<int>(Play()->levelConfigData->time * 10) + 5, 0.1);
        } else {
            ASSERT_TRUE(Answer(true)) << i;
        }
        if (i == 1) {
            ASSERT_TRUE(PumpReal([&] { return Answered(robot) >= 2; }));
            RunFor(0.2);
            Save("match-question-robot.png");
        }
    }
    ASSERT_TRUE(PumpReal([&] { return End() != nullptr; }, 15));
    RunFor(0.5);
    Save("match-result-robot.png");
    EXPECT_EQ(game->scoresData[0].result, (std::vector<int32_t>{1, 1, 1, 2, 1}));
    EXPECT_EQ(game->scoresData[1].uid, robot);
    EXPECT_EQ(End()->mepcList.size(), 2u);
}

}  // namespace
