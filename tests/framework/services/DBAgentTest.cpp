/*
 * Checks DBAgent, which stores plain record structs in an SQLite file and does its work on a
 * background worker. A record lists its columns in Fields, and its type name is the table name.
 * Operations return tasks, so the tests step engine frames until a task is done, or queue a read
 * behind the operations they did not wait for. Some tests open a database file with SQLite
 * directly, to make a shipped one or to see what was really stored.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "framework/services/DBAgent.h"
#include "support/AwaitTask.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

namespace {

struct ScoreRecord {
    int64_t id = 0;
    std::string name;
    double score = 0;
    DBDateTime when{};

    // One list of names and members serves each kind of visitor. Self is a template parameter, so
    // constant and changeable records can both be passed.
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("name", r.name);
        // "when" is an SQL keyword, which is why the SQL written by hand in these tests puts it in
        // quotes.
        v("score", r.score);
        v("when", r.when);
    }
};

namespace v2 {
/// The same table after a release added a field.
struct ScoreRecord {
    int64_t id = 0;
    std::string name;
    double score = 0;
    DBDateTime when{};
    // The namespace is not part of the table name, so this struct addresses the same table as the
    // ScoreRecord above, with this one column more.
    int32_t stars = 0;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("name", r.name);
        v("score", r.score);
        v("when", r.when);
        v("stars", r.stars);
    }
};
}  // namespace v2

/// Writes a database file with SQL of its own (a shipped database).
void MakeDatabase(const std::filesystem::path& path, const char* sql) {
    // Opening creates the file but not its folder, so the folder has to exist first. A failed
    // ASSERT in here ends only this function, and the calling test carries on.
    std::filesystem::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class DBAgentTest : public EngineFixture {
protected:
    template <class T>
    T Await(const eng::Task<T>& task) {
        return AwaitResult(engine(), task);
    }
    /// Runs frames until the worker has finished what was queued before (one read behind it).
    std::vector<ScoreRecord> All(DBAgent& agent) { return Await(agent.GetLimitData<ScoreRecord>(0)); }

    TempAssetRoot assets;
};

// The time is fixed, so a value read back can be compared exactly.
ScoreRecord Score(int64_t id, std::string name, double score) {
    return ScoreRecord{id, std::move(name), score, DBDateTime(std::chrono::seconds(1700000000))};
}

TEST_F(DBAgentTest, CreatesStoresAndReadsNewestFirst) {
    DBAgent agent("scores.db");
    EXPECT_EQ(agent.dbPath, dataDir().string() + "/scores.db");
    // The result is the number of columns added to an existing table: 0 for a new one, and 1
    // further down where a field is new.
    EXPECT_EQ(Await(agent.CreateTable<ScoreRecord>()), 0);
    for (int i = 1; i <= 5; ++i) Await(agent.InsertOrUpdateData(Score(i, "p" + std::to_string(i), i * 1.5)));

    // Zero or a negative count means no limit.
    for (int count : {0, -5}) {
        auto rows = Await(agent.GetLimitData<ScoreRecord>(count));
        ASSERT_EQ(rows.size(), 5u) << count;
        EXPECT_EQ(rows.front().id, 5);
        EXPECT_EQ(rows.back().id, 1);
    }
    // The limit is applied after sorting by id from high to low, so it keeps 5, 4 and 3. The
    // middle row is id 4 with the score 4 * 1.5 = 6.
    auto three = Await(agent.GetLimitData<ScoreRecord>(3));
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].id, 5);
    EXPECT_EQ(three[2].id, 3);
    EXPECT_EQ(three[1].name, "p4");
    EXPECT_DOUBLE_EQ(three[1].score, 6.0);
    EXPECT_EQ(three[1].when, DBDateTime(std::chrono::seconds(1700000000)));
}

TEST_F(DBAgentTest, InsertWithAnExistingIdReplacesTheRow) {
    DBAgent agent("scores.db");
    Await(agent.CreateTable<ScoreRecord>());
    Await(agent.InsertOrUpdateData(Score(7, "first", 1)));
    // Replacing a row counts as one change, not as a deletion plus an insertion.
    EXPECT_EQ(Await(agent.InsertOrUpdateData(Score(7, "second", 2))), 1);
    auto rows = All(agent);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "second");

    // The start value -1 tells a callback that never ran from one that reported no change. The
    // insert is not awaited; the read queued behind it by All makes sure it has finished.
    int changed = -1;
    agent.InsertOrUpdateData(Score(8, "third", 3), [&](int n) { changed = n; });
    All(agent);
    EXPECT_EQ(changed, 1);
    agent.DeleteData<ScoreRecord>(7);
    rows = All(agent);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 8);
}

TEST_F(DBAgentTest, DateTimesAreStoredAsTicks) {
    DBAgent agent("scores.db");
    Await(agent.CreateTable<ScoreRecord>());
    Await(agent.InsertOrUpdateData(Score(1, "a", 0)));
    // The agent is closed before the test opens the file with a connection of its own.
    agent.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir() / "scores.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT \"when\" FROM ScoreRecord", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Ticks are ten-millionths of a second, so the seconds are multiplied by 10,000,000 and added
    // to the tick value of 1970-01-01.
    EXPECT_EQ(sqlite3_column_int64(st, 0), 621355968000000000LL + 1700000000LL * 10000000LL);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(DBTicksTest, DatesOutsideTheClocksYearsReadAsItsEndsAndWriteBackUnchanged) {
    using dbmap::FromTicks, dbmap::ToTicks;
    const int64_t y2023 = 621355968000000000LL + 1700000000LL * 10000000LL;
    // Holds the number in the file, the time it reads as, and the number that time is written back
    // as.
    struct Case {
        int64_t stored;
        DBDateTime read;
        int64_t written;
    };
    const Case cases[] = {
        {y2023, DBDateTime(std::chrono::seconds(1700000000)), y2023},
        {0, DBDateTime::min(), 0},                                    // 0001-01-01, the usual "no date"
        {dbmap::kMaxTicks, DBDateTime::max(), dbmap::kMaxTicks},      // 9999-12-31
        {std::numeric_limits<int64_t>::min(), DBDateTime::min(), 0},  // damaged
        {std::numeric_limits<int64_t>::max(), DBDateTime::max(), dbmap::kMaxTicks},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromTicks(c.stored), c.read) << c.stored;
        EXPECT_EQ(ToTicks(FromTicks(c.stored)), c.written) << c.stored;
    }
}

TEST_F(DBAgentTest, AnExistingTableGainsTheColumnsOfNewFields) {
    {
        // The block ends the first agent before a second one opens the same file with the larger
        // record.
        DBAgent agent("scores.db");
        EXPECT_EQ(Await(agent.CreateTable<ScoreRecord>()), 0);
        Await(agent.InsertOrUpdateData(Score(1, "old", 1)));
    }
    DBAgent agent("scores.db");
    // One column is added, for stars; the row already stored stays in the table.
    EXPECT_EQ(Await(agent.CreateTable<v2::ScoreRecord>()), 1);
    Await(agent.InsertOrUpdateData(v2::ScoreRecord{2, "new", 2, {}, 3}));
    auto rows = Await(agent.GetLimitData<v2::ScoreRecord>(0));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].stars, 3);
    EXPECT_EQ(rows[1].name, "old");
    EXPECT_EQ(rows[1].stars, 0);  // the old row has no value there
}

TEST_F(DBAgentTest, AListWithOneInvalidRecordInsertsNone) {
    // The shipped database declares a rule that the last record breaks.
    MakeDatabase(assets.Path() / "StreamingAssets" / "ruled.db",
                 "CREATE TABLE ScoreRecord (id INTEGER PRIMARY KEY, name TEXT, score REAL CHECK (score >= 0),"
                 " \"when\" INTEGER)");
    DBAgent agent("ruled.db");
    // The third score breaks the CHECK rule. The list is inserted as a whole, so the two valid
    // records before it must not remain either.
    agent.InsertDataList(std::vector<ScoreRecord>{Score(1, "a", 1), Score(2, "b", 2), Score(3, "c", -1)});
    // The read also runs the frames in which the failed insert, which nobody waits for, gets
    // reported.
    EXPECT_TRUE(All(agent).empty());
    EXPECT_TRUE(log.Contains("task failed and nobody awaited it")) << "the failure surfaces unawaited";

    agent.InsertDataList(std::vector<ScoreRecord>{Score(1, "a", 1), Score(2, "b", 2)});
    EXPECT_EQ(All(agent).size(), 2u);
}

TEST_F(DBAgentTest, TheShippedDatabaseIsInstalledOnceAndNeverOverwritten) {
    auto shipped = assets.Path() / "StreamingAssets" / "ship.db";
    MakeDatabase(shipped,
                 "CREATE TABLE ScoreRecord (id INTEGER PRIMARY KEY, name TEXT, score REAL, \"when\" INTEGER);"
                 "INSERT INTO ScoreRecord VALUES (1, 'shipped', 1, 0);");
    {
        // The first use copies the shipped file, so its row is there without any CreateTable.
        DBAgent agent("ship.db");
        EXPECT_EQ(All(agent).size(), 1u);
        Await(agent.InsertOrUpdateData(Score(2, "mine", 2)));
    }
    // A newer shipped copy does not replace what is installed.
    std::filesystem::remove(shipped);
    // The old file had to be removed first, since CREATE TABLE fails when the table already
    // exists.
    MakeDatabase(shipped,
                 "CREATE TABLE ScoreRecord (id INTEGER PRIMARY KEY, name TEXT, score REAL, \"when\" INTEGER);"
                 "INSERT INTO ScoreRecord VALUES (9, 'newer', 9, 0);");
    DBAgent again("ship.db");
    auto rows = All(again);
    // Both rows are from the first installation, ids 2 and 1 with the higher first; row 9 of the
    // newer file does not appear.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "mine");
    EXPECT_FALSE(log.Contains("读取错误"));
}

TEST_F(DBAgentTest, AMissingShippedFileIsLoggedOnceAndAnEmptyDatabaseServes) {
    DBAgent agent("absent.db");
    int lines = 0;
    // Counted before any operation is started, so the line must come from constructing the agent.
    // Each matching record adds 1.
    for (const auto& r : log.Records())
        lines += r.text.find("读取错误: ConnectionError") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Await(agent.CreateTable<ScoreRecord>()), 0);
    Await(agent.InsertOrUpdateData(Score(1, "a", 1)));
    EXPECT_EQ(All(agent).size(), 1u);
}

TEST_F(DBAgentTest, OperationsFailAfterCloseAndOnAMissingTable) {
    DBAgent agent("scores.db");
    // The table was never created, so the query itself fails. The task is stepped until done and
    // its state checked, because a failure is the expected result.
    auto missing = agent.GetLimitData<ScoreRecord>(0);
    ASSERT_TRUE(StepUntilDone(engine(), missing));
    EXPECT_TRUE(missing.IsFailed());
    missing.Observe();

    bool called = false;
    agent.Close();
    // When the read fails the callback is not called at all, not even with an empty list.
    agent.GetLimitData<ScoreRecord>(0, [&](std::vector<ScoreRecord>) { called = true; });
    auto after = agent.CreateTable<ScoreRecord>();
    ASSERT_TRUE(StepUntilDone(engine(), after));
    EXPECT_TRUE(after.IsFailed());
    after.Observe();
    EXPECT_FALSE(called);
}

TEST(DBAgentQueryTest, LimitQueriesAreBuiltFromTheTypeNameAndANumber) {
    EXPECT_EQ(DBAgent::LimitQuery("ScoreRecord", 0), "SELECT * FROM ScoreRecord ORDER BY id DESC");
    EXPECT_EQ(DBAgent::LimitQuery("ScoreRecord", 3), "SELECT * FROM ScoreRecord ORDER BY id DESC LIMIT 3");
    // A table name cannot be bound as a parameter and goes into the text of the query, so a name
    // that is not a plain identifier throws.
    EXPECT_THROW(DBAgent::LimitQuery("x; DROP TABLE y", 1), std::runtime_error);
}

}  // namespace
