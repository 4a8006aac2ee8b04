/*
 * Checks the power top-up a player gets after being away. The tests load game mode rows, set the
 * held power and the last-enter timestamp directly, then call TryRegainPower and look at the item
 * amount, the timestamp and the log.
 */
#include <gtest/gtest.h>

#include "data/config/GameModeConfigTable.h"
#include "data/model/ItemId.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/VeyUtils.h"
#include "support/LogOrder.h"
#include "support/ModelFixture.h"

namespace {

using namespace cfgtest;

class PowerRegainDataTest : public ModelFixture {
protected:
    void LoadModes(const std::vector<ModeRow>& rows) {
        Write("GameModeConfig", GameModes(rows));
        ASSERT_TRUE(Load(GameModeConfigTable::Inst())) << lastError;
    }
    // Unix time in seconds, the unit in which the timestamps and the away time are compared.
    int64_t Now() { return VeyUtils::DateTime2UnixTimestamp(VeyUtils::Now()); }
    PowerRegainData& regain() { return *models()->powerRegainData; }
    int Power() { return models()->itemsData->GetItemAmount(ItemId::POWER); }
};

// One absence: seconds away, power held before, power expected after, and whether the timestamp
// moves to now.
struct TopUpCase {
    int64_t awaySeconds;
    int held;
    int expectedPower;
    bool stampSaved;
};

class TopUpTest : public PowerRegainDataTest, public ::testing::WithParamInterface<TopUpCase> {};

TEST_P(TopUpTest, TopsUpToBothEntryCostsAfterMoreThanAnHour) {
    const auto& c = GetParam();
    // The third value of a row is its entry cost, so the target is 2 + 3 = 5.
    LoadModes({{1001, 1001, 2}, {1002, 1001, 3}});
    models()->itemsData->itemDict[ItemId::POWER] = c.held;
    int64_t before = Now() - c.awaySeconds;
    regain().lastEnterGameTimestamp = before;
    regain().TryRegainPower();
    EXPECT_EQ(Power(), c.expectedPower);
    if (c.stampSaved)
        EXPECT_GE(regain().lastEnterGameTimestamp, Now() - 1);
    else
        EXPECT_EQ(regain().lastEnterGameTimestamp, before);
}

// The limit is strict: 3600 seconds do nothing, 3601 fill 1 up to 5. Holding 9 takes nothing away
// but still saves the timestamp.
INSTANTIATE_TEST_SUITE_P(Cases, TopUpTest,
                         ::testing::Values(TopUpCase{3600, 1, 1, false}, TopUpCase{3601, 1, 5, true},
                                           TopUpCase{-500, 0, 0, false},  // clock set back
                                           TopUpCase{7200, 9, 9, true},
                                           TopUpCase{3601, 4, 5, true},  // one short: one is added
                                           TopUpCase{3601, 5, 5, true}));

TEST_F(PowerRegainDataTest, LogsTheAmountAdded) {
    LoadModes({{1001, 1001, 2}, {1002, 1001, 3}});
    models()->itemsData->itemDict[ItemId::POWER] = 1;
    // Zero lies far more than an hour back, so the top-up is due.
    regain().lastEnterGameTimestamp = 0;
    regain().TryRegainPower();
    const std::vector<std::string> lines = {"可以恢复体力", "体力恢复数量: 4", "保存上次游玩时间!"};
    // Comparing whole lists checks the order too. The amount is the difference, 5 - 1 = 4, not the
    // target.
    EXPECT_EQ(LinesAmong(log, lines), lines);
}

TEST_F(PowerRegainDataTest, MissingModeRowsMakeTheTargetZero) {
    // With no rows the costs add up to 0, so even 0 power is enough; the timestamp is saved all
    // the same.
    LoadModes({});
    regain().lastEnterGameTimestamp = 0;
    regain().TryRegainPower();
    EXPECT_EQ(Power(), 0);
    EXPECT_TRUE(log.Contains("体力充足，不需要恢复"));
    EXPECT_GT(regain().lastEnterGameTimestamp, 0);
}

TEST_F(PowerRegainDataTest, AFailedLoadCountsAsNowAndASaveRoundTrips) {
    regain().LoadFromLocal();
    EXPECT_TRUE(log.Contains("LastEnterGameTimestamp Load from local failed!"));
    EXPECT_GE(regain().lastEnterGameTimestamp, Now() - 1);
    regain().SaveToLocal();
    int64_t saved = regain().lastEnterGameTimestamp;
    // A second object that has not seen the value, so a match proves it came through the store.
    PowerRegainData fresh;
    fresh.LoadFromLocal();
    EXPECT_EQ(fresh.lastEnterGameTimestamp, saved);
}

}  // namespace
