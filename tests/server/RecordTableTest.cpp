/*
 * Pins down the SQL text RecordTable builds for several record types, then checks live tables
 * through Put, PutIfMissing and Find. The text checks call static functions and need no database.
 * The others open a Database first and build the RecordTable on it, in memory for one connection
 * and in a temporary file for two. Together they hold that Put replaces, PutIfMissing keeps the
 * earlier row, and a failed or foreign write does not spoil later calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/backend/NetItemsInfo.h"
#include "data/backend/NetLevelInfo.h"
#include "data/backend/NetMatchPlayInfo.h"
#include "data/backend/NetRankPlayInfo.h"
#include "data/backend/NetUserInfo.h"
#include "server/Database.h"
#include "server/RecordTable.h"
#include "server/SqliteError.h"
#include "support/TempDir.h"

namespace poemserver {
namespace {

// The statements the stand-in has always sent, to the letter.
TEST(RecordTableTest, StatementsComeFromTheFieldList) {
    EXPECT_EQ(RecordTable<NetUserInfo>::SelectSql("users"), "SELECT id, name, lang FROM users WHERE id = ?1");
    // The id is bound as ?1 and serves as the conflict key, so the SET list leaves it out;
    // excluded is SQLite's name for the row the insert tried to add.
    EXPECT_EQ(RecordTable<NetUserInfo>::UpsertSql("users"),
              "INSERT INTO users (id, name, lang) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (id) DO UPDATE SET name = excluded.name, lang = excluded.lang");
    EXPECT_EQ(
        RecordTable<NetItemsInfo>::InsertIfMissingSql("items"),
        "INSERT OR IGNORE INTO items (id, item_power, item_refresh, item_life) VALUES (?1, ?2, ?3, ?4)");
    EXPECT_EQ(RecordTable<NetItemsInfo>::UpsertSql("items"),
              "INSERT INTO items (id, item_power, item_refresh, item_life) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (id) DO UPDATE SET item_power = excluded.item_power, "
              "item_refresh = excluded.item_refresh, item_life = excluded.item_life");
    EXPECT_EQ(RecordTable<NetMatchPlayInfo>::SelectSql("match_play"),
              "SELECT id, level, eloscore, total_poem_play, correct_poem_play FROM match_play WHERE id = ?1");
    EXPECT_EQ(RecordTable<NetMatchPlayInfo>::UpsertSql("match_play"),
              "INSERT INTO match_play (id, level, eloscore, total_poem_play, correct_poem_play) "
              "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (id) DO UPDATE SET level = excluded.level, "
              "eloscore = excluded.eloscore, total_poem_play = excluded.total_poem_play, "
              "correct_poem_play = excluded.correct_poem_play");
    EXPECT_EQ(RecordTable<NetRankPlayInfo>::UpsertSql("rank_play"),
              "INSERT INTO rank_play (id, maxscore) VALUES (?1, ?2) "
              "ON CONFLICT (id) DO UPDATE SET maxscore = excluded.maxscore");
    EXPECT_EQ(RecordTable<NetLevelInfo>::UpsertSql("level_info"),
              "INSERT INTO level_info (id, userid, level, useseconds) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (id) DO UPDATE SET userid = excluded.userid, level = excluded.level, "
              "useseconds = excluded.useseconds");
    // ON CONFLICT (id) needs a unique index on id, which PRIMARY KEY provides; without it SQLite
    // rejects the upsert.
    EXPECT_EQ(RecordTable<NetLevelInfo>::CreateSql("level_info"),
              "CREATE TABLE IF NOT EXISTS level_info (id TEXT PRIMARY KEY, userid TEXT NOT NULL, "
              "level INTEGER NOT NULL, useseconds INTEGER NOT NULL)");
}

TEST(RecordTableTest, StoresReplacesAndKeepsRecords) {
    Database db(":memory:");
    RecordTable<NetItemsInfo> items(db, "items");
    EXPECT_FALSE(items.Find("u1"));
    items.PutIfMissing(NetItemsInfo("u1", 30, 3, 3));
    items.PutIfMissing(NetItemsInfo("u1", 1, 1, 1));  // kept
    auto found = items.Find("u1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->item_power, 30);
    items.Put(NetItemsInfo("u1", 7, 2, 0));
    found = items.Find("u1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->item_power, 7);
    EXPECT_EQ(found->item_refresh, 2);
    EXPECT_EQ(found->item_life, 0);
    // A key that would change the statement is only ever a bound value.
    items.Put(NetItemsInfo("x'); DROP TABLE items; --", 1, 1, 1));
    EXPECT_TRUE(items.Find("x'); DROP TABLE items; --"));
    EXPECT_TRUE(items.Find("u1"));
}

// The statements are kept between calls: a write that fails, or a write by another connection to the same
// file, leaves every later call working on what is stored now.
TEST(RecordTableTest, AFailedWriteLeavesTheTableWorking) {
    Database db(":memory:");
    RecordTable<NetItemsInfo> items(db, "items");
    // The trigger can only be created once the items table exists, so it comes after the
    // RecordTable. RAISE(ABORT) undoes the insert and reports an error, even for INSERT OR IGNORE.
    db.Exec(
        "CREATE TRIGGER no_negative BEFORE INSERT ON items WHEN NEW.item_power < 0 "
        "BEGIN SELECT RAISE(ABORT, 'negative power'); END");
    items.Put(NetItemsInfo("u1", 5, 1, 1));
    EXPECT_THROW(items.Put(NetItemsInfo("u2", -1, 1, 1)), SqliteError);
    EXPECT_THROW(items.PutIfMissing(NetItemsInfo("u3", -1, 1, 1)), SqliteError);
    // Reuses the key of the failed write with a valid amount. It stores 6 only if the failure left
    // no stuck statement or old -1 binding behind.
    items.Put(NetItemsInfo("u2", 6, 1, 1));
    items.PutIfMissing(NetItemsInfo("u3", 7, 1, 1));
    ASSERT_TRUE(items.Find("u2"));
    EXPECT_EQ(items.Find("u2")->item_power, 6);
    ASSERT_TRUE(items.Find("u3"));
    EXPECT_EQ(items.Find("u3")->item_power, 7);
    EXPECT_EQ(items.Find("u1")->item_power, 5);
}

TEST(RecordTableTest, EachCallSeesWhatAnotherConnectionStored) {
    TempDir dir("records");
    const std::string path = (dir.Path() / "store.db").string();
    // Two connections need a real file, as each :memory: database is private to its connection.
    // They are declared after dir, so they close before it is destroyed.
    Database reading(path), writing(path);
    RecordTable<NetItemsInfo> readItems(reading, "items"), writeItems(writing, "items");
    // Running the read once before the row exists matters: were its statement left open, the next
    // Find could still work on the old, empty view.
    EXPECT_FALSE(readItems.Find("u1"));
    writeItems.Put(NetItemsInfo("u1", 30, 3, 3));
    ASSERT_TRUE(readItems.Find("u1"));
    EXPECT_EQ(readItems.Find("u1")->item_power, 30);
    writeItems.Put(NetItemsInfo("u1", 29, 3, 3));
    EXPECT_EQ(readItems.Find("u1")->item_power, 29);
    // No read stays open between calls: the writer can fold the whole log back into the file.
    writing.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // A checkpoint blocked by a reader says so in its result row and leaves the log in place, so
    // the file size is the proof. Both connections are still open here, which keeps the -wal file
    // from being removed.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
}

}  // namespace
}  // namespace poemserver
