/*
 * Covers what the configuration tables share through their base: one persistent object per table,
 * loading by file name, lookup by id, and the handling of repeated rows and broken files. Most
 * tests write bytes, load them into Inst() and look at the rows, the log and the error text. The
 * later ones run the whole sequence of tables, where one failure ends the rest, and destroy a
 * table in the middle of its load. Rows live in the table object, so destroying it is how a test
 * gets back to an empty table.
 */
#include <gtest/gtest.h>

#include "data/config/ConfigFixture.h"
#include "data/config/GameConfigTables.h"
#include "data/config/GameModeConfigTable.h"
#include "data/config/ItemConfigTable.h"
#include "data/config/LanguageConfigTable.h"
#include "data/config/LevelConfigTable.h"
#include "data/config/MoreGameConfigTable.h"
#include "data/config/NickNameConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "data/config/StoreConfigTable.h"
#include "data/config/TitleConfigTable.h"

using namespace cfgtest;
using eng::LogLevel;

namespace {

/// A table that keeps the base's tableName, and reaches the base's helpers for tests.
class UnnamedConfigTable : public VeyConfigTable<UnnamedConfigTable, GameModeConfigData> {
public:
    using VeyConfigTable::ParseIntArray;
};

}  // namespace

class VeyConfigTableTest : public ConfigTableFixture {};

// Repeated calls return the same pointer, and the object can be found by the class name, which
// later tests use to see whether a table was ever made.
TEST_F(VeyConfigTableTest, InstIsOnePersistentObjectNamedAfterTheTable) {
    auto* a = GameModeConfigTable::Inst();
    auto* b = GameModeConfigTable::Inst();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetGameObject().GetName(), "GameModeConfigTable");
    EXPECT_TRUE(a->GetGameObject().IsPersistent());
    EXPECT_EQ(engine().Find("GameModeConfigTable"), a->gameObject());
}

// Code that holds a table pointer must not keep it across a destroy. Inst() makes a new object,
// and the rows do not move over, so the file has to be loaded again.
TEST_F(VeyConfigTableTest, DestroyedInstanceIsReplacedByAnEmptyOne) {
    Write("GameModeConfig", GameModes({{1001, 1001, 5}}));
    auto* first = GameModeConfigTable::Inst();
    ASSERT_TRUE(Load(first));
    eng::GameObject::Destroy(first->gameObject());
    auto* second = GameModeConfigTable::Inst();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Get(1001), nullptr);
}

TEST_F(VeyConfigTableTest, GetBeforeLoadingOrOfAnUnknownIdIsNothingWithoutALog) {
    Write("GameModeConfig", GameModes({{1001, 1001, 5}}));
    auto* table = GameModeConfigTable::Inst();
    EXPECT_EQ(table->Get(1001), nullptr);
    ASSERT_TRUE(Load(table));
    // Drops the message of the load, so that the check below sees only what the lookup logs.
    log.Clear();
    EXPECT_EQ(table->Get(42), nullptr);
    EXPECT_TRUE(log.Records().empty());
    ASSERT_NE(table->Get(1001), nullptr);
    EXPECT_EQ(table->Get(1001)->consumeItemAmount, 5);
}

TEST_F(VeyConfigTableTest, LoadLogsTheTableName) {
    Write("ItemConfig", Items({{1001, "Icon/power", 3}}));
    ASSERT_TRUE(Load(ItemConfigTable::Inst()));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Table ItemConfig Loaded!"));
}

TEST_F(VeyConfigTableTest, DuplicateIdKeepsTheFirstRowAndLogsTheRowClass) {
    // The repeated id has different amounts, 5 and 9, to show which row was kept; the 1002 row
    // after it shows that loading went on.
    Write("GameModeConfig", GameModes({{1001, 1001, 5}, {1001, 1002, 9}, {1002, 1001, 10}}));
    auto* table = GameModeConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    EXPECT_EQ(table->Get(1001)->consumeItemAmount, 5);
    EXPECT_EQ(table->Get(1002)->consumeItemAmount, 10);
    auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Duplicate GameModeConfigData config id: 1001");
    // A duplicate is reported as an error but does not fail the load.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Table GameModeConfig Loaded!"));
}

TEST_F(VeyConfigTableTest, DuplicatePoemNamesThePoemClass) {
    Write("PoemConfig", Poems({{7, "a", "b", "一二三四五。", "5"}, {7, "c", "d", "六七八九十。", "5"}}));
    ASSERT_TRUE(Load(PoemConfigTable::Inst()));
    // The message carries the name of the row class, which for this table is Poem.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplicate Poem config id: 7"));
}

TEST_F(VeyConfigTableTest, FileWithoutRowsGivesAnEmptyTable) {
    // A file may lack rows in two ways, and both count as a successful load, unlike the zero-byte
    // file tested below.
    for (const auto& bytes : {NoData(), GameModes({})}) {
        Write("GameModeConfig", bytes);
        auto* table = GameModeConfigTable::Inst();
        log.Clear();
        ASSERT_TRUE(Load(table));
        EXPECT_EQ(table->Get(0), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Table GameModeConfig Loaded!"));
        eng::GameObject::Destroy(table->gameObject());
    }
}

TEST_F(VeyConfigTableTest, BadFilesFailWithAnErrorNamingTheFile) {
    Bytes good = Poems({{1, "t", "a", "一二三四五。", "5"}, {2, "t", "a", "一二三四五。", "5"}});
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes damaged = good;
    // A FlatBuffers file begins with the offset of its root table, four bytes with the lowest
    // first, so changing byte 0 moves the root.
    damaged[0] = 0xF0;  // root offset far beyond the end
    Bytes badVtable = good;
    // Point the root table's vtable somewhere outside the buffer.
    uint32_t rootOffset = good[0] | good[1] << 8;
    // A table begins with a signed distance that is subtracted from its own position to find the
    // vtable. Lowest byte first, these bytes make 0x80007F7F, a negative number, so the vtable
    // would lie about two billion bytes past the table.
    badVtable[rootOffset] = 0x7F;
    badVtable[rootOffset + 1] = 0x7F;
    badVtable[rootOffset + 2] = 0x00;
    badVtable[rootOffset + 3] = 0x80;
    Bytes sizePrefixed;
    {
        flatbuffers::FlatBufferBuilder b;
        auto row = CreateSinglePoemConfigDataDirect(b, 1, 0, 0, "t", "a", "一二三四五。", "5");
        std::vector<flatbuffers::Offset<SinglePoemConfigData>> rows{row};
        // Puts a four-byte length in front of the root offset, which shifts everything the loader
        // expects at the start.
        b.FinishSizePrefixed(CreatePoemConfig(b, b.CreateVector(rows)));
        sizePrefixed.assign(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
    }
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The cases run from too short to hold an offset, through cut or altered files, to plain text
    // that was never a table.
    std::vector<Case> cases = {{"empty", {}},
                               {"three bytes", {1, 2, 3}},
                               {"truncated", truncated},
                               {"damaged root", damaged},
                               {"bad vtable", badVtable},
                               {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("PoemConfig", c.bytes);
        auto* table = PoemConfigTable::Inst();
        log.Clear();
        EXPECT_FALSE(Load(table));
        EXPECT_NE(lastError.find("ConfigBytes/PoemConfig"), std::string::npos) << lastError;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Table PoemConfig failed to load"));
        EXPECT_FALSE(log.Contains("Loaded!"));
        // A rejected file leaves no rows behind, and the error names the file's address so that
        // the bad table can be identified.
        EXPECT_TRUE(table->GetAllPoem().empty());
        eng::GameObject::Destroy(table->gameObject());
    }
    // A size-prefixed file takes its size for the root offset: it is misread, but only inside the buffer.
    Write("PoemConfig", sizePrefixed);
    auto* table = PoemConfigTable::Inst();
    // Either outcome is accepted, since the misread bytes may or may not pass as a table. What
    // counts is that row 1 does not turn up, or that the error names the file.
    if (Load(table)) {
        EXPECT_EQ(table->Get(1), nullptr);
    } else {
        EXPECT_NE(lastError.find("ConfigBytes/PoemConfig"), std::string::npos);
    }
}

TEST_F(VeyConfigTableTest, MissingFileFails) {
    EXPECT_FALSE(Load(TitleConfigTable::Inst()));
    EXPECT_EQ(lastError, "ConfigBytes/TitleConfig: no such file");
}

TEST_F(VeyConfigTableTest, TableWithoutItsOwnNameLoadsUnOverride) {
    // All the regular files are present, so the load can fail only because of the name it asks
    // for.
    WriteAllMinimal();
    EXPECT_FALSE(Load(UnnamedConfigTable::Inst()));
    // A table class that does not set its own tableName asks for UnOverride, so a forgotten name
    // shows up in the error.
    EXPECT_EQ(lastError, "ConfigBytes/UnOverride: no such file");
}

// Unlike the poem length list, this parser skips bad pieces instead of failing. In the second case
// the empty piece and the one too large for an int are dropped, leaving -4, 5 and 7. Text without
// a valid number gives an empty list, while empty or absent text gives nullopt, so callers can
// tell the two apart.
TEST_F(VeyConfigTableTest, ParseIntArray) {
    using V = std::vector<int>;
    EXPECT_EQ(UnnamedConfigTable::ParseIntArray("1,x, 3"), V({1, 3}));
    EXPECT_EQ(UnnamedConfigTable::ParseIntArray(" -4 ,+5,,99999999999,7"), V({-4, 5, 7}));
    EXPECT_EQ(UnnamedConfigTable::ParseIntArray("x"), V());
    EXPECT_EQ(UnnamedConfigTable::ParseIntArray(""), std::nullopt);
    EXPECT_EQ(UnnamedConfigTable::ParseIntArray(std::nullopt), std::nullopt);
}

TEST_F(VeyConfigTableTest, InitTablesLoadsAllNineInOrder) {
    WriteAllMinimal();
    auto task = GameConfigTables::InitTables();
    Await(task);
    ASSERT_FALSE(task.IsFailed());
    const char* order[] = {"GameModeConfig", "ItemConfig",  "LanguageConfig", "PoemConfig",    "LevelConfig",
                           "TitleConfig",    "StoreConfig", "MoreGameConfig", "NickNameConfig"};
    // Starts below the first possible position; each message must then come later in the log than
    // the one before it.
    int last = -1;
    for (const char* name : order) {
        int at = log.IndexOf(std::string("Table ") + name + " Loaded!");
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // The last table has its row, so the sequence ran to its end.
    EXPECT_NE(NickNameConfigTable::Inst()->Get(1), nullptr);
}

TEST_F(VeyConfigTableTest, FailureOfThePoemTableStopsTheLaterTables) {
    WriteAllMinimal();
    // Replaces one of the minimal files with a poem whose second length is not a number, which
    // fails the fourth of the nine loads.
    Write("PoemConfig", Poems({{1, "t", "a", "一二三四五，六七八九十。", "5|x"}}));
    auto task = GameConfigTables::InitTables();
    Await(task);
    ASSERT_TRUE(task.IsFailed());
    // Tables loaded before the failure keep their rows; nothing is rolled back.
    EXPECT_NE(GameModeConfigTable::Inst()->Get(1001), nullptr);
    EXPECT_NE(ItemConfigTable::Inst()->Get(1001), nullptr);
    EXPECT_NE(LanguageConfigTable::Inst()->Get(10002), nullptr);
    // Looked up by object name, because calling Inst() would create the very tables that must not
    // exist.
    for (const char* name : {"LevelConfigTable", "TitleConfigTable", "StoreConfigTable",
                             "MoreGameConfigTable", "NickNameConfigTable"})
        EXPECT_EQ(engine().Find(name), nullptr) << name << " should not have been made";
    EXPECT_FALSE(log.Contains("Table LevelConfig Loaded!"));
    try {
        // Asking a failed task for its result throws the stored error again, with the address and
        // the reason from the poem table.
        task.Result();
    } catch (const ConfigTableError& e) {
        EXPECT_EQ(e.Address(), "ConfigBytes/PoemConfig");
        EXPECT_NE(std::string(e.what()).find("(\"x\") is not a number"), std::string::npos) << e.what();
    }
}

TEST_F(VeyConfigTableTest, LoadingSurvivesTheTableBeingDestroyedMeanwhile) {
    WriteAllMinimal();
    auto* table = LevelConfigTable::Inst();
    // The load is started but not awaited, so it is still pending when the table's object is
    // destroyed.
    auto task = table->LoadConfigTable();
    eng::GameObject::Destroy(table->gameObject());
    // Waiting for a later request of the same file gives the table's own read time to finish, and
    // the two extra frames would let a continuation run if one were left.
    auto sameFile = eng::Assets::LoadBytes("ConfigBytes/LevelConfig");  // read after the table's own request
    Await(sameFile);
    Frames(2);
    EXPECT_TRUE(task.IsAbandoned()) << "the load ends with its table and never resumes into it";
    EXPECT_FALSE(log.Contains("Table LevelConfig Loaded!"));
}

// FlatBuffers stores no field names, so the three values 7, 42 and 30 land in the level's id, poem
// and time. Reordering fields in a schema would therefore make existing files load without an
// error but with their values swapped.
TEST_F(VeyConfigTableTest, FieldsAreReadBySlotNotByName) {
    // A game-mode file (ID, ItemId, ItemAmount) read as a level file (ID, PoemId, Time).
    Write("LevelConfig", GameModes({{7, 42, 30}}));
    auto* levels = LevelConfigTable::Inst();
    ASSERT_TRUE(Load(levels));
    ASSERT_NE(levels->Get(7), nullptr);
    EXPECT_EQ(levels->Get(7)->poemId, 42);
    EXPECT_EQ(levels->Get(7)->time, 30);
}
