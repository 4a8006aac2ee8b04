/*
 * These tests check solo progress, kept as a map from cleared level id to its record. Locks and
 * the next level to play are derived from the ids in that map and the level table. Right answers
 * write a record, announce it and save it, while a failed load leaves the map in memory as it was.
 */
#include <gtest/gtest.h>

#include "data/config/LevelConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"
#include "support/ModelFixture.h"

namespace {

using namespace cfgtest;

class SoloGameDataTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        std::vector<LevelRow> rows;
        // Ten levels, so 10 is the highest id that the unlock result is clamped to.
        for (int i = 1; i <= 10; ++i) rows.push_back({i, 1, 20});
        Write("LevelConfig", Levels(rows));
        ASSERT_TRUE(Load(LevelConfigTable::Inst())) << lastError;
    }
    SoloGameData& solo() { return *models()->gamesData->soloGameData; }
    // Writes to the map directly, with no event and no save, so tests can place any id, even one
    // outside the table.
    void Clear(std::initializer_list<int> ids) {
        for (int id : ids) solo().dataDict[id] = SoloLevel{id, 10};
    }
};

TEST_F(SoloGameDataTest, LocksFollowClearedIds) {
    EXPECT_FALSE(solo().IsLock(1));
    EXPECT_TRUE(solo().IsLock(2));
    EXPECT_EQ(solo().GetLastUnlockLevel(), 1);
    EXPECT_EQ(solo().GetNextPlayLevel(), 1);

    Clear({1});
    EXPECT_EQ(solo().GetLastUnlockLevel(), 2);
    EXPECT_FALSE(solo().IsLock(2));
    EXPECT_TRUE(solo().IsLock(3));

    // A level is open if it is the first, is cleared itself, or follows a cleared one. With 1 and
    // 5 cleared that opens 2 and 6, while 3 and 4 stay shut. The last unlocked level follows the
    // highest cleared id and skips the gap.
    Clear({5});
    for (int open : {1, 2, 5, 6}) EXPECT_FALSE(solo().IsLock(open)) << open;
    for (int locked : {3, 4, 7}) EXPECT_TRUE(solo().IsLock(locked)) << locked;
    EXPECT_EQ(solo().GetLastUnlockLevel(), 6);
}

TEST_F(SoloGameDataTest, LastLevelClearedMeansNothingLeftToPlay) {
    // The level after 10 would be 11, which does not exist. The unlock result falls back to 10,
    // and the next level to play is -1 because nothing is left.
    Clear({10});
    EXPECT_EQ(solo().GetLastUnlockLevel(), 10) << "clamped to the highest level";
    EXPECT_EQ(solo().GetNextPlayLevel(), -1);
    solo().dataDict.clear();
    Clear({0, -3});
    EXPECT_EQ(solo().GetLastUnlockLevel(), 1) << "keys below 1 are ignored";
}

TEST_F(SoloGameDataTest, RightAnswersRecordTheLatestTimeAndAnnounce) {
    int* changes = CountEvents(EventID::OnSoloLevelDataChanged);
    solo().OnLevelEnd(3, true, 12);
    solo().OnLevelEnd(3, false, 5);
    solo().OnLevelEnd(3, true, 40);
    Frames(1);
    // The wrong answer in the middle neither announces nor overwrites, so two events remain.
    EXPECT_EQ(*changes, 2);
    ASSERT_NE(solo().GetLevel(3), nullptr);
    // The latest time wins even when it is slower: 40 replaces 12.
    EXPECT_EQ(solo().GetLevel(3)->duration, 40);
    EXPECT_EQ(solo().GetLevel(4), nullptr);

    SoloGameData fresh;
    ASSERT_TRUE(fresh.LoadFromLocal());
    ASSERT_NE(fresh.GetLevel(3), nullptr);
    EXPECT_EQ(fresh.GetLevel(3)->duration, 40);
}

TEST_F(SoloGameDataTest, NothingStoredFailsTheLoadQuietly) {
    SoloGameData fresh;
    EXPECT_FALSE(fresh.LoadFromLocal());
    // No record is the normal state of a new player, so it fails without the log line that an
    // unreadable record causes.
    EXPECT_FALSE(log.Contains("SoloGameData Load from local failed!"));
    EXPECT_TRUE(fresh.dataDict.empty());
}

TEST_F(SoloGameDataTest, AnUnreadableRecordFailsTheLoadWithItsLogLineAndKeepsTheProgress) {
    // A plain string under the same key makes a record that exists but cannot be read as a map.
    ASSERT_TRUE(eng::SaveStore::Default().Save("SoloGameData", std::string("not a map"),
                                               NetDataModels::saveSetting()));
    // Placed in memory without saving, so the unreadable record is still there for the load below.
    Clear({2});
    EXPECT_FALSE(solo().LoadFromLocal());
    EXPECT_TRUE(log.Contains("SoloGameData Load from local failed!"));
    ASSERT_NE(solo().GetLevel(2), nullptr) << "the progress in memory stays";
}

TEST_F(SoloGameDataTest, LevelKnowsItsPoem) {
    ASSERT_TRUE(Load(PoemConfigTable::Inst())) << lastError;
    SoloLevel level{1, 3};
    ASSERT_NE(level.GetPoem(), nullptr);
    EXPECT_EQ(level.GetPoem()->title, "静夜思");
    // Level 99 is not in the table, so the lookup gives null and callers must check for it.
    EXPECT_EQ((SoloLevel{99, 1}).GetPoem(), nullptr);
}

}  // namespace
