/*
 * Follows a rank question from entry to its stored result. _EnterGame creates the controller
 * behind RankGame::Inst, and ContinueGame is the entry that also takes payment. OnGameEnd turns
 * the time left into score and energy, adds them to the record and the items, and copies the
 * outcome into the static lastOutcome, which outlives the controller. The later tests check what
 * reaches the rank service and the back end, and how the controller goes away.
 */
#include <gtest/gtest.h>

#include "framework/services/AnalyticsEvents.h"
#include "support/LogOrder.h"
#include "support/RankFixture.h"
#include "support/RecordingAnalyst.h"

namespace {

using RankGameTest = RankFixture;

// The score is 1000 times the share of time left, cut to a whole number: 3 of 16 seconds left give
// 187.5, so 187. Energy is 8 times the share, with halves going to the even number: 1 of 16 left
// gives 0.5, so 0, and 3 of 16 gives 1.5, so 2. Sixteenths are exact in a float, so these halves
// really are halves.
TEST_F(RankGameTest, ScoresTheShareOfTimeLeftAndRewardsEnergyRoundedHalfToEven) {
    struct Case {
        int seconds;
        float used;
        bool right;
        int score, energy;
    };
    // maxScore is a running total over questions, not a best score: 600, 662, 849, 1849 and, at
    // the end, 1974.
    int total = 0;
    for (const Case& c : {Case{10, 4, true, 600, 5}, Case{16, 15, true, 62, 0}, Case{16, 13, true, 187, 2},
                          Case{10, 0, true, 1000, 8}, Case{10, 2, false, 0, 0}, Case{10, 10, true, 0, 0},
                          Case{16, 14, true, 125, 1}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << "s, " << c.used << " used");
        // A question can end only once, so each case needs a controller of its own.
        RankGame::_EnterGame();
        RankGame* game = RankGame::Inst.Get();
        ASSERT_NE(game, nullptr);
        GiveLevelTime(*game, c.seconds);
        game->gameTicker = c.used;
        int power = items().GetItemAmount(ItemId::POWER);
        game->OnGameEnd(c.right, false);
        total += c.score;
        EXPECT_TRUE(game->isGameEnd);
        EXPECT_EQ(game->levelScore, c.score);
        EXPECT_EQ(game->powerReward, c.energy);
        EXPECT_EQ(items().GetItemAmount(ItemId::POWER), power + c.energy);
        EXPECT_EQ(record().maxScore, total);
        // 0 stands for a right answer and 1 for a wrong one, whatever the score: the case with no
        // time left scores 0 and still stores 0.
        EXPECT_EQ(record().lastGameStatus, c.right ? 0 : 1);
        EXPECT_EQ(record().realTimeRank, -1);
        EXPECT_EQ(RankGame::lastOutcome.levelScore, c.score);
        EXPECT_EQ(RankGame::lastOutcome.powerReward, c.energy);
    }
}

TEST_F(RankGameTest, OnlyTheFirstEndOfAQuestionCounts) {
    RankGame::_EnterGame();
    RankGame* game = RankGame::Inst.Get();
    GiveLevelTime(*game, 10);
    game->gameTicker = 5;
    game->OnGameEnd(true, false);
    game->OnGameEnd(false, false);
    // A full clock would now be worth 1000 points and 8 energy; the first end, with half the time
    // left, keeps its 500 and 4.
    game->gameTicker = 0;
    game->OnGameEnd(true, true);
    EXPECT_EQ(record().maxScore, 500);
    EXPECT_EQ(record().lastGameStatus, 0);
    EXPECT_TRUE(game->isRight);
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), 4);
}

TEST_F(RankGameTest, TheClockRunsOnlyWhilePlayingAndReportsTheTimeOut) {
    RankGame::_EnterGame();
    RankGame* game = RankGame::Inst.Get();
    GiveLevelTime(*game, 1);
    int timeouts = 0;
    // At the time-out the controller only calls back; ending the question is left to the callback.
    game->unSelectGameEndCallback = [&] {
        ++timeouts;
        game->OnGameEnd(false, false);
    };
    RunFor(0.5);
    EXPECT_NEAR(game->gameTicker, 0.5, 0.02);
    EXPECT_NEAR(game->remainingPercent(), 0.5, 0.02);
    game->isPause = true;
    RunFor(2);
    EXPECT_NEAR(game->gameTicker, 0.5, 0.02) << "paused";
    game->isPause = false;
    // Brings the played time to about 1.5 seconds against a limit of 1, so a second report or a
    // negative remaining time would show.
    RunFor(1);
    EXPECT_EQ(timeouts, 1);
    EXPECT_TRUE(game->isGameEnd);
    EXPECT_FLOAT_EQ(game->remainingTime(), 0);
    EXPECT_EQ(game->levelScore, 0);
    EXPECT_EQ(record().lastGameStatus, 1);
    float stopped = game->gameTicker;
    RunFor(0.5);
    EXPECT_FLOAT_EQ(game->gameTicker, stopped) << "ended";
}

TEST_F(RankGameTest, EntryCostsALifeAfterALossEnergyFromTheMainScreenAndNothingAfterAWin) {
    auto* analyst = RecordingAnalyst::Install();
    items().IncreaseItem(ItemId::POWER, 20);
    items().IncreaseItem(ItemId::LIFE, 2);
    // A stored loss makes the next entry cost a life, even when it comes from the main screen.
    record().lastGameStatus = 1;
    RankGame::ContinueGame(true);
    EXPECT_EQ(items().GetItemAmount(ItemId::LIFE), 1);
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), 20) << "a lost run costs no energy";
    ASSERT_NE(RankGame::Inst.Get(), nullptr);

    // With no loss to pay for, entering with true costs 5 energy, 20 to 15, and entering with
    // false costs nothing.
    record().lastGameStatus = 0;
    RankGame* before = RankGame::Inst.Get();
    RankGame::ContinueGame(true);
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), 15);
    EXPECT_NE(RankGame::Inst.Get(), before);
    RankGame::ContinueGame(false);
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), 15);
    EXPECT_EQ(items().GetItemAmount(ItemId::LIFE), 1);
    // One start event for each of the three paid or free entries.
    EXPECT_EQ(analyst->events, std::vector<std::string>(3, "RankGameStart_" + AnalyticsEvents::Lang()));
}

TEST_F(RankGameTest, AFailedPaymentEndsTheControllerButKeepsTheLastOutcome) {
    RankGame::_EnterGame();
    RankGame* game = RankGame::Inst.Get();
    GiveLevelTime(*game, 10);
    game->OnGameEnd(false, false);
    // Adds no life, so the entry after the loss cannot be paid.
    items().IncreaseItem(ItemId::LIFE, 0);
    RankGame::ContinueGame(false);
    Frames(1);
    EXPECT_EQ(RankGame::Inst.Get(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "RankGame Destroy"));
    EXPECT_FALSE(RankGame::lastOutcome.isRight);
    EXPECT_EQ(items().GetItemAmount(ItemId::LIFE), 0);
}

TEST_F(RankGameTest, ARefreshSpendsOneItemAndRestartsTheClockOnANewQuestion) {
    items().IncreaseItem(ItemId::REFRESH, 3);
    RankGame::_EnterGame();
    RankGame* game = RankGame::Inst.Get();
    // Lets the clock move first, so that the reset to 0 can be seen.
    RunFor(1);
    ASSERT_GT(game->gameTicker, 0.5f);
    game->TryUseRefresh();
    EXPECT_EQ(items().GetItemAmount(ItemId::REFRESH), 2);
    EXPECT_FALSE(game->isPause);
    EXPECT_FLOAT_EQ(game->gameTicker, 0);
    EXPECT_NE(game->poemWrapper, nullptr);
    EXPECT_EQ(RankGame::Inst.Get(), game) << "the same controller plays on";
}

TEST_F(RankGameTest, TheRankServiceAnswersWithThePositionAndTheBackEndKeepsTheTotal) {
    int* positions = CountEvents(EventID::OnRankPlayGameEndDataReceived);
    RankGame::_EnterGame();
    RankGame* game = RankGame::Inst.Get();
    GiveLevelTime(*game, 10);
    game->gameTicker = 2;
    game->OnGameEnd(true, false);
    std::string uid = models()->playerData->uid();
    // The total travels to the server asynchronously, so the test waits for the stored row instead
    // of reading it once. 2 of 10 seconds used make 800.
    ASSERT_TRUE(EventuallyOnServer([&](poemserver::BackendService& b) {
        auto stored = b.FindRankPlay(uid);
        return stored && stored->maxscore == 800;
    }));
    EXPECT_EQ(record().realTimeRank, 1);
    EXPECT_EQ(*positions, 1);
}

TEST_F(RankGameTest, WithoutARankServiceThePositionStaysUnknownButTheTotalIsStillSent) {
    // Only the rank service's address is made unreachable; the back end keeps its own, so the
    // total still arrives. With no time used it is 1000.
    BaseGame::RankServerUrl = "http://127.0.0.1:1";
    int* positions = CountEvents(EventID::OnRankPlayGameEndDataReceived);
    RankGame::_EnterGame();
    RankGame* game = RankGame::Inst.Get();
    GiveLevelTime(*game, 10);
    game->OnGameEnd(true, false);
    std::string uid = models()->playerData->uid();
    ASSERT_TRUE(EventuallyOnServer([&](poemserver::BackendService& b) {
        auto stored = b.FindRankPlay(uid);
        return stored && stored->maxscore == 1000;
    }));
    EXPECT_EQ(record().realTimeRank, -1);
    EXPECT_EQ(*positions, 0);
}

TEST_F(RankGameTest, ExitGameAnnouncesTheExitAndEndsTheController) {
    int* exits = CountEvents(EventID::OnRankPlayGameExit);
    RankGame::_EnterGame();
    RankGame::ExitGame();
    // Inst is empty at once, while the exit event needs the next frame to be delivered.
    EXPECT_EQ(RankGame::Inst.Get(), nullptr);
    Frames(1);
    EXPECT_EQ(*exits, 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "RankGame Exit Game"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "RankGame Destroy"));
    const std::vector<std::string> lines = {"RankGame Exit Game", "RankGame Destroy"};
    EXPECT_EQ(LinesAmong(log, lines), lines);
}

}  // namespace
