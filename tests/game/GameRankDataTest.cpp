/*
 * Exercises the rank and match boards in two ways: by handing hand-made replies straight to
 * SortedRows, and by requesting boards from a test server and stepping frames until the ready flag
 * rises. The server tests put rows in with Listed, send a request, wait with WaitReady, then step
 * one more frame before checking rows, own row and events. The two boards keep separate flags,
 * lists and events, so a reply for one must leave the other's untouched.
 */
#include <gtest/gtest.h>

#include "data/backend/NetRankListResInfo.h"
#include "framework/services/AnalyticsEvents.h"
#include "game/GameRankData.h"
#include "server/RankService.h"
#include "support/RankFixture.h"
#include "support/RecordingAnalyst.h"

namespace {

class GameRankDataTest : public RankFixture {
protected:
    void SetUp() override {
        RankFixture::SetUp();
        // Must match the language Listed records under, or the requested board would not hold the
        // test's rows.
        GameNet::SetLangSource([] { return std::string("zh"); });
    }
    GameRankData& boards() { return *GameRankData::Inst(); }
    void Listed(int listType, const std::string& key, int score) {
        server->RunOnServer([&] { server->Ranks().Record("zh", listType, key, score); });
    }
    /// Steps frames until a board's reply came back.
    bool WaitReady(bool rank = true) {
        // The reply needs real time as well as frames, hence the sleep; after 2000 rounds, at
        // least two seconds, the wait gives up and returns false.
        for (int i = 0; i < 2000; ++i) {
            if (rank ? boards().IsRankDataReady : boards().IsMatchDataReady) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // `own` is the player's score as the reply states it, apart from the score in any row.
    static NetRankListResInfo Reply(NetRankListData rows, int own = 0) {
        NetRankListResInfo r;
        r.list_data = std::move(rows);
        r.score_value = own;
        return r;
    }
};

TEST_F(GameRankDataTest, RowsAreSortedHighestFirstWithPlacesFromOne) {
    RankData mine;
    auto rows =
        GameRankData::SortedRows(Reply({{"a_甲", 300}, {"b_乙", 500}, {"c_丙", 100}}), "z", "我", mine);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].uid, "b");
    EXPECT_EQ(rows[0].scoreValue, 500);
    EXPECT_EQ(rows[1].scoreValue, 300);
    EXPECT_EQ(rows[2].scoreValue, 100);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].rank, i + 1);
    EXPECT_EQ(mine.rank, -1) << "not on the board";
}

TEST_F(GameRankDataTest, KeysSplitAtUnderscoresIntoUidAndLastPiece) {
    struct Case {
        const char* key;
        const char* uid;
        const char* name;
    };
    // The first piece is the uid and the last the name, so "uid_a_b" loses its middle "a"; without
    // an underscore the whole key is the uid and the name stays empty.
    for (const Case& c : {Case{"uid_a_b", "uid", "b"}, Case{"plain", "plain", ""}, Case{"", "", ""},
                          Case{"u_清风", "u", "清风"}, Case{"u_", "u", ""}}) {
        SCOPED_TRACE(c.key);
        RankData mine;
        auto rows = GameRankData::SortedRows(Reply({{c.key, 1}}), "x", "", mine);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].uid, c.uid);
        EXPECT_EQ(rows[0].name, c.name);
        EXPECT_EQ(rows[0].headAddress, "");
    }
}

TEST_F(GameRankDataTest, ThePlayerListedTwiceTakesThePlaceOfTheLowerRow) {
    RankData mine;
    // Sorted, the rows are 900, 500, 200, and both "me" rows match the player. The later match
    // wins, which gives place 3, yet the score is the reply's own 900 and not that row's 200.
    GameRankData::SortedRows(Reply({{"me_old", 900}, {"other_x", 500}, {"me_new", 200}}, 900), "me", "new",
                             mine);
    EXPECT_EQ(mine.rank, 3);
    EXPECT_EQ(mine.name, "new");
    EXPECT_EQ(mine.scoreValue, 900);
}

TEST_F(GameRankDataTest, ABoardArrivesWithTheOwnRowAndItsEvent) {
    std::string me = models()->playerData->uid();
    Listed(1, "aaa_李白", 5000);
    // The key starts with the player's uid, which is how the row is recognised as their own: 1200
    // falls between 5000 and 800, so place 2.
    Listed(1, me + "_清风", 1200);
    Listed(1, "bbb_杜甫", 800);
    Listed(2, "ccc_王维", 1500);
    int* rankEvents = CountEvents(EventID::OnRankDataListReceived);
    int* matchEvents = CountEvents(EventID::OnMatchDataListReceived);
    boards().RequestRankDataList();
    EXPECT_TRUE(boards().isRankDataRequesting);
    EXPECT_FALSE(boards().rankDataList.has_value());
    ASSERT_TRUE(WaitReady());
    Frames(1);
    EXPECT_FALSE(boards().isRankDataRequesting);
    ASSERT_TRUE(boards().rankDataList.has_value());
    ASSERT_EQ(boards().rankDataList->size(), 3u);
    EXPECT_EQ((*boards().rankDataList)[0].name, "李白");
    ASSERT_TRUE(boards().mineRankData.has_value());
    EXPECT_EQ(boards().mineRankData->rank, 2);
    EXPECT_EQ(boards().mineRankData->scoreValue, 1200);
    EXPECT_EQ(*rankEvents, 1);
    EXPECT_EQ(*matchEvents, 0);
    EXPECT_TRUE(log.Contains("正在请求冲榜排行数据"));

    // List type 2 holds just the one row of another player, so the board arrives but the own row
    // stays unset.
    boards().RequestMatchDataList();
    ASSERT_TRUE(WaitReady(false));
    Frames(1);
    ASSERT_TRUE(boards().matchDataList.has_value());
    EXPECT_EQ(boards().matchDataList->size(), 1u);
    EXPECT_FALSE(boards().mineMatchRankData.has_value()) << "the player has no match rating";
    EXPECT_EQ(*matchEvents, 1);
}

TEST_F(GameRankDataTest, TwoQuickRequestsSendOne) {
    auto* analyst = RecordingAnalyst::Install();
    boards().RequestRankDataList();
    // Sent while the first request is still open, so it must add neither a log line, nor a call,
    // nor an analytics event.
    boards().RequestRankDataList();
    ASSERT_TRUE(WaitReady());
    auto count = [&](const char* text) {
        int n = 0;
        // Counts matching lines, not occurrences: each comparison adds 0 or 1.
        for (const auto& line : log.Lines(eng::LogLevel::Info)) n += line.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("/ranklist/"), 1);
    EXPECT_EQ(count("尝试请求冲榜排行数据"), 1);
    EXPECT_EQ(analyst->events, std::vector<std::string>{"GetRankList_" + AnalyticsEvents::Lang()});
}

TEST_F(GameRankDataTest, AFailedRequestMarksTheBoardReadyWithoutRowsOrEvent) {
    BaseGame::RankServerUrl = "http://127.0.0.1:1";
    int* rankEvents = CountEvents(EventID::OnRankDataListReceived);
    boards().RequestRankDataList();
    // Ready means the request is over, not that it succeeded; a caller tells failure by the
    // missing list.
    ASSERT_TRUE(WaitReady());
    Frames(1);
    EXPECT_FALSE(boards().rankDataList.has_value());
    EXPECT_FALSE(boards().mineRankData.has_value());
    EXPECT_EQ(*rankEvents, 0);
    EXPECT_FALSE(boards().isRankDataRequesting);
}

TEST_F(GameRankDataTest, AnEmptyBoardStillArrivesAndClearingForgetsIt) {
    int* rankEvents = CountEvents(EventID::OnRankDataListReceived);
    boards().RequestRankDataList();
    ASSERT_TRUE(WaitReady());
    Frames(1);
    // An empty board is a list with no rows, unlike the unset list a failed request leaves, and it
    // still raises the event.
    ASSERT_TRUE(boards().rankDataList.has_value());
    EXPECT_TRUE(boards().rankDataList->empty());
    EXPECT_EQ(*rankEvents, 1);
    boards().ClearData();
    EXPECT_FALSE(boards().IsRankDataReady);
    EXPECT_FALSE(boards().rankDataList.has_value());
}

}  // namespace
