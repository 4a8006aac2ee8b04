/*
 * Checks how RecordTable turns a record type's fields into SQL and how the resulting table
 * behaves. The first test compares the generated statements as exact text, so a renamed, added or
 * reordered field shows up here. The second runs inserts, replacements and lookups against an
 * in-memory SQLite database.
 */
#include <gtest/gtest.h>

#include "data/backend/NetItemsInfo.h"
#include "data/backend/NetLevelInfo.h"
#include "data/backend/NetMatchPlayInfo.h"
#include "data/backend/NetRankPlayInfo.h"
#include "data/backend/NetUserInfo.h"
#include "server/Database.h"
#include "server/RecordTable.h"

namespace poemserver {
namespace {

// The statements the stand-in has always sent, to the letter.
TEST(RecordTableTest, StatementsComeFromTheFieldList) {
    // Columns and numbered parameters follow the field order, and id comes first, so ?1 is the key
    // in every statement with parameters.
    EXPECT_EQ(RecordTable<NetUserInfo>::SelectSql("users"), "SELECT id, name, lang FROM users WHERE id = ?1");
    // The conflict clause updates every column but id, which is the key that matched.
    EXPECT_EQ(RecordTable<NetUserInfo>::UpsertSql("users"),
              "INSERT INTO users (id, name, lang) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (id) DO UPDATE SET name = excluded.name, lang = excluded.lang");
    // Leaves an existing row alone, where the upsert would overwrite it.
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
    // This record has an id of its own; userid is an ordinary column and is updated like the rest.
    EXPECT_EQ(RecordTable<NetLevelInfo>::UpsertSql("level_info"),
              "INSERT INTO level_info (id, userid, level, useseconds) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT (id) DO UPDATE SET userid = excluded.userid, level = excluded.level, "
              "useseconds = excluded.useseconds");
    // Text fields become TEXT and numbers INTEGER. IF NOT EXISTS lets the statement run against a
    // database that already has the table.
    EXPECT_EQ(RecordTable<NetLevelInfo>::CreateSql("level_info"),
              "CREATE TABLE IF NOT EXISTS level_info (id TEXT PRIMARY KEY, userid TEXT NOT NULL, "
              "level INTEGER NOT NULL, useseconds INTEGER NOT NULL)");
}

TEST(RecordTableTest, StoresReplacesAndKeepsRecords) {
    Database db(":memory:");
    RecordTable<NetItemsInfo> items(db, "items");
    // The table is usable as soon as the object is built, and an unknown key gives an empty
    // result, not an error.
    EXPECT_FALSE(items.Find("u1"));
    items.PutIfMissing(NetItemsInfo("u1", 30, 3, 3));
    items.PutIfMissing(NetItemsInfo("u1", 1, 1, 1));  // kept
    auto found = items.Find("u1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->item_power, 30);
    // Put replaces the whole row: 30, 3, 3 becomes 7, 2, 0, with the zero stored like any other
    // value.
    items.Put(NetItemsInfo("u1", 7, 2, 0));
    found = items.Find("u1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->item_power, 7);
    EXPECT_EQ(found->item_refresh, 2);
    EXPECT_EQ(found->item_life, 0);
    // A key that would change the statement is only ever a bound value.
    items.Put(NetItemsInfo("x'); DROP TABLE items; --", 1, 1, 1));
    // Finding the odd key shows it was stored unchanged, and finding u1 after it shows the table
    // still stands.
    EXPECT_TRUE(items.Find("x'); DROP TABLE items; --"));
    EXPECT_TRUE(items.Find("u1"));
}

}  // namespace
}  // namespace poemserver
