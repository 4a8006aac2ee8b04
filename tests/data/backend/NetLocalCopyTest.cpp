/*
 * Checks how NetUserInfo and NetMatchPlayInfo are saved to and loaded from the save store, each
 * under its type name. Tests write a copy with SaveToLocal or straight through the store with the
 * shared save setting, then load it into a record, often one with known old values, to see which
 * fields change. NetDataModels, which holds that setting, is reset around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/backend/NetMatchPlayInfo.h"
#include "data/backend/NetUserInfo.h"
#include "engine/core/DataDirectory.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"
#include "support/EngineFixture.h"

namespace {

/// The two records that keep a local copy in the save store.
class NetLocalCopyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NetDataModels::ResetForTests();
    }
    void TearDown() override {
        NetDataModels::ResetForTests();
        EngineFixture::TearDown();
    }
    eng::SaveStore& Store() { return eng::SaveStore::Default(); }
    /// Points the data folder at a plain file, so nothing can be written.
    void BreakTheDataFolder() {
        // No folder can be made below a plain file, so saving fails without any change of
        // permissions.
        auto file = eng::DataDirectory::Get() / "not-a-folder";
        std::ofstream(file) << "x";
        eng::DataDirectory::Set(file);
    }
};

TEST_F(NetLocalCopyTest, UserRecordRoundTripsUnderItsKey) {
    NetUserInfo("dev-1", "李白", "zh").SaveToLocal();
    NetUserInfo loaded;
    ASSERT_TRUE(loaded.LoadFromLocal());
    EXPECT_EQ(loaded.id, "dev-1");
    EXPECT_EQ(loaded.name, "李白");
    EXPECT_EQ(loaded.lang, "zh");
    auto raw = Store().LoadJson("NetUserInfo", NetDataModels::saveSetting());
    ASSERT_TRUE(raw);
    // nlohmann::json sorts its keys, hence "lang" before "name" although the constructor takes
    // them the other way round.
    EXPECT_EQ(raw->dump(), R"({"id":"dev-1","lang":"zh","name":"李白"})");
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
}

TEST_F(NetLocalCopyTest, MatchRecordRoundTripsUnderItsKey) {
    NetMatchPlayInfo("dev-1", 3, 1050, 20, 7).SaveToLocal();
    NetMatchPlayInfo loaded;
    ASSERT_TRUE(loaded.LoadFromLocal());
    EXPECT_EQ(loaded.id, "dev-1");
    EXPECT_EQ(loaded.level, 3);
    EXPECT_EQ(loaded.eloscore, 1050);
    EXPECT_EQ(loaded.total_poem_play, 20);
    EXPECT_EQ(loaded.correct_poem_play, 7);
}

TEST_F(NetLocalCopyTest, MissingCopyFailsQuietlyForTheUserAndLoudlyForTheMatchRecord) {
    NetUserInfo user("keep", "me", "zh");
    EXPECT_FALSE(user.LoadFromLocal());
    EXPECT_EQ(user.name, "me");
    // A missing user copy leaves no trace in the log, while the match record below logs an error.
    // Neither changes the fields already set.
    EXPECT_TRUE(log.Records().empty());

    NetMatchPlayInfo match("keep", 2, 0, 0, 0);
    EXPECT_FALSE(match.LoadFromLocal());
    EXPECT_EQ(match.level, 2);
    EXPECT_EQ(log.Lines(eng::LogLevel::Error), std::vector<std::string>{"NetMatchPlayInfo Load Failed!"});
}

TEST_F(NetLocalCopyTest, CopyThatDoesNotFitChangesNothing) {
    const auto& setting = NetDataModels::saveSetting();
    // The id has the wrong type but the name would fit. That the name stays "me" shows that one
    // bad field rejects the whole copy.
    ASSERT_TRUE(Store().SaveJson("NetUserInfo", nlohmann::json{{"id", 5}, {"name", "x"}}, setting));
    ASSERT_TRUE(Store().SaveJson("NetMatchPlayInfo", nlohmann::json::array({1, 2}), setting));
    NetUserInfo user("keep", "me", "zh");
    EXPECT_FALSE(user.LoadFromLocal());
    EXPECT_EQ(user.id, "keep");
    EXPECT_EQ(user.name, "me");
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
    NetMatchPlayInfo match("keep", 2, 0, 0, 0);
    EXPECT_FALSE(match.LoadFromLocal());
    EXPECT_EQ(match.id, "keep");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NetMatchPlayInfo Load Failed!"));
}

TEST_F(NetLocalCopyTest, PartialCopyFillsOnlyWhatItHolds) {
    ASSERT_TRUE(Store().SaveJson("NetMatchPlayInfo", nlohmann::json{{"id", "dev-1"}, {"eloscore", 990}},
                                 NetDataModels::saveSetting()));
    // Loading merges: id and eloscore come from the copy, while level 4 and the total of 9 keep
    // their old values because the copy lacks them.
    NetMatchPlayInfo match("old", 4, 1000, 9, 3);
    ASSERT_TRUE(match.LoadFromLocal());
    EXPECT_EQ(match.id, "dev-1");
    EXPECT_EQ(match.eloscore, 990);
    EXPECT_EQ(match.level, 4);
    EXPECT_EQ(match.total_poem_play, 9);
}

TEST_F(NetLocalCopyTest, FailedSavesAreLoggedNotThrown) {
    // This save happens while the folder still works, so the failures that follow come from the
    // broken folder.
    NetUserInfo("dev-1", "n", "zh").SaveToLocal();
    BreakTheDataFolder();
    EXPECT_NO_THROW(NetUserInfo("dev-2", "n", "zh").SaveToLocal());
    EXPECT_NO_THROW(NetMatchPlayInfo("dev-2", 1, 1, 1, 1).SaveToLocal());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NetUserInfo Save Failed!"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NetMatchPlayInfo Save Failed!"));
}

}  // namespace
