/*
 * Covers the poem table with its index of line lengths, and the level table that points into it.
 * Each line of a poem gets a sign, poem id * 1000 + line index, and the index lists the signs
 * under the line's length. The tests pin the order of these lists, what duplicate ids do to them,
 * and which length strings or ids make a load fail. Several tests load the same table repeatedly,
 * destroying its object in between so that Inst() starts empty again.
 */
#include <gtest/gtest.h>

#include "data/config/ConfigFixture.h"
#include "data/config/LevelConfigTable.h"
#include "data/config/PoemConfigTable.h"

using namespace cfgtest;
using V = std::vector<int>;

class PoemLevelTablesTest : public ConfigTableFixture {};

// Poem 7 with 5|5|7|7 puts 7000 and 7001 under length 5, and 7002 and 7003 under length 7.
// lengthKeys holds the lengths in order of first appearance, not sorted: 5 and 7 come from poem 7,
// then 4, 0 and 1 from poem 9.
TEST_F(PoemLevelTablesTest, LengthIndexListsSignsInFileAndLineOrder) {
    Write("PoemConfig", Poems({{7, "甲", "某", "x", "5|5|7|7"},
                               {8, "乙", "某", "x", "7|5"},
                               {9, "丙", "某", "x", "4|5|0|1"}}));
    auto* table = PoemConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    EXPECT_EQ(table->lengthOfIdAndLineIndexDict[5], V({7000, 7001, 8001, 9001}));
    EXPECT_EQ(table->lengthOfIdAndLineIndexDict[7], V({7002, 7003, 8000}));
    EXPECT_EQ(table->lengthOfIdAndLineIndexDict[0], V({9002}));
    EXPECT_EQ(table->lengthOfIdAndLineIndexDict[1], V({9003}));
    EXPECT_EQ(table->lengthKeys, V({5, 7, 4, 0, 1}));
}

TEST_F(PoemLevelTablesTest, PoemRowsKeepTheirFields) {
    Write("PoemConfig", Poems({{3, "静夜思", "李白", "床前明月光。", "5", 12, 34},
                               {4, std::nullopt, std::nullopt, std::nullopt, "1"}}));
    auto* table = PoemConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    auto p = table->Get(3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->title, "静夜思");
    EXPECT_EQ(p->author, "李白");
    EXPECT_EQ(p->content, "床前明月光。");
    EXPECT_EQ(p->mainDifficulty, 12);
    EXPECT_EQ(p->sideDifficulty, 34);
    // An absent text stays nullopt and is not turned into an empty string, so callers have to test
    // for it.
    EXPECT_EQ(table->Get(4)->title, std::nullopt);
}

// The row map and the index treat a repeated id differently. Get and GetAllPoem keep the first
// row, but both rows are indexed, so 1000 is listed twice under 5, and 1001 comes from the second
// row alone.
TEST_F(PoemLevelTablesTest, DuplicatePoemKeepsTheFirstAndIndexesBothLengthLists) {
    Write("PoemConfig",
          Poems({{1, "first", "a", "x", "5"}, {2, "b", "a", "x", "5"}, {1, "second", "a", "x", "5|7"}}));
    auto* table = PoemConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    auto all = table->GetAllPoem();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->title, "first");
    EXPECT_EQ(all[1]->id, 2);
    EXPECT_EQ(table->lengthOfIdAndLineIndexDict[5], V({1000, 2000, 1000}));
    EXPECT_EQ(table->lengthOfIdAndLineIndexDict[7], V({1001}));
}

TEST_F(PoemLevelTablesTest, ParseSingleLengthAcceptsBlanksAndSigns) {
    auto* table = PoemConfigTable::Inst();
    // Needs no loaded file: the parser writes straight into the index. The pieces are 5, 7 and 5,
    // giving the signs 5000, 5001 and 5002.
    table->ParseSingleLength(5, " 5 |+7|\t5");
    EXPECT_EQ(table->lengthOfIdAndLineIndexDict[5], V({5000, 5002}));
    EXPECT_EQ(table->lengthOfIdAndLineIndexDict[7], V({5001}));
}

TEST_F(PoemLevelTablesTest, BadLengthListFailsTheLoadAndKeepsEarlierRows) {
    struct Case {
        const char* what;
        OptText lengths;
        const char* message;
    };
    // Piece numbers in the messages count from 0. An empty string counts as one empty piece rather
    // than as no lines, and since | is the separator, 5,5 is a single bad piece.
    for (auto& c : std::vector<Case>{{"absent", std::nullopt, "SingleLengthArray is missing"},
                                     {"empty", "", "piece 0 (\"\") is not a number"},
                                     {"empty piece", "5||5", "piece 1 (\"\") is not a number"},
                                     {"not a number", "5|x|5", "piece 1 (\"x\") is not a number"},
                                     {"comma list", "5,5", "is not a number"},
                                     {"too large", "5|99999999999", "is not a number"}}) {
        SCOPED_TRACE(c.what);
        Write("PoemConfig", Poems({{1, "good", "a", "x", "5|5"},
                                   {2, "bad", "a", "x", c.lengths},
                                   {3, "later", "a", "x", "5"}}));
        auto* table = PoemConfigTable::Inst();
        EXPECT_FALSE(Load(table));
        // Rows are counted from 0 too, so the second row is row 1; the poem id follows in
        // brackets.
        EXPECT_NE(lastError.find("ConfigBytes/PoemConfig: row 1 (poem 2)"), std::string::npos) << lastError;
        EXPECT_NE(lastError.find(c.message), std::string::npos) << lastError;
        EXPECT_NE(table->Get(1), nullptr);
        EXPECT_EQ(table->Get(3), nullptr);
        // Some bad lists begin with a valid 5, yet 2000 is not in the index: a failing row adds
        // nothing, while the signs of the row before it stay.
        EXPECT_EQ(table->lengthOfIdAndLineIndexDict[5], V({1000, 1001}));
        eng::GameObject::Destroy(table->gameObject());
    }
}

TEST_F(PoemLevelTablesTest, SignsThatCannotNameTheirLineFailTheLoad) {
    std::string lines649 = "1";
    for (int i = 1; i < 649; ++i) lines649 += "|1";
    std::string thousandAndOne = "1";
    for (int i = 0; i < 1000; ++i) thousandAndOne += "|1";
    // A sign must fit an int and its line index must stay below 1000. Index 1000 of poem 1 would
    // give 2000, the sign of poem 2's first line. 2147484 * 1000 is above the int maximum of
    // 2147483647, 2147483 * 1000 + 648 is one above it, and -2147484 * 1000 is below the minimum.
    for (auto& row : std::vector<PoemRow>{{1, "t", "a", "x", thousandAndOne},
                                          {2147484, "t", "a", "x", "5"},
                                          {2147483, "t", "a", "x", lines649},
                                          {-2147484, "t", "a", "x", "5"}}) {
        Write("PoemConfig", Poems({row}));
        auto* table = PoemConfigTable::Inst();
        EXPECT_FALSE(Load(table)) << row.id;
        eng::GameObject::Destroy(table->gameObject());
    }
    // The largest poem id whose 648 signs still fit an int.
    std::string lines648 = "1";
    // Indexes run from 0 to 647, so the last sign is 2147483000 + 647, exactly the int maximum.
    for (int i = 1; i < 648; ++i) lines648 += "|1";
    Write("PoemConfig", Poems({{2147483, "t", "a", "x", lines648}}));
    auto* table = PoemConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    EXPECT_EQ(table->lengthOfIdAndLineIndexDict[1].back(), 2147483647);
}

TEST_F(PoemLevelTablesTest, LevelListKeepsFileOrderAndDuplicates) {
    Write("PoemConfig", Poems({{11, "t", "a", "x", "5"}}));
    Write("LevelConfig", Levels({{3, 11, 30}, {1, 11, 20}, {2, 99, 25}, {1, 11, 40}}));
    // Levels find their poem through the poem table, so that table is loaded as well.
    ASSERT_TRUE(Load(PoemConfigTable::Inst()));
    auto* levels = LevelConfigTable::Inst();
    ASSERT_TRUE(Load(levels));
    // The id list repeats a duplicate level, while Get(1) returns the first of its rows, the one
    // with time 20.
    EXPECT_EQ(levels->LevelIdList, V({3, 1, 2, 1}));
    EXPECT_EQ(levels->MaxLevelId(), 3);
    EXPECT_EQ(levels->MinLevelId(), 1);
    EXPECT_EQ(levels->Get(1)->time, 20);
    ASSERT_NE(levels->Get(3)->poem(), nullptr);
    EXPECT_EQ(levels->Get(3)->poem()->id, 11);
    EXPECT_EQ(levels->Get(2)->poem(), nullptr);  // poem 99 does not exist
}

TEST_F(PoemLevelTablesTest, EmptyOrNonPositiveLevelFiles) {
    Write("LevelConfig", Levels({}));
    auto* levels = LevelConfigTable::Inst();
    ASSERT_TRUE(Load(levels));
    EXPECT_TRUE(levels->LevelIdList.empty());
    // With no levels the maximum is 0 and the minimum 1, so a loop from minimum to maximum runs
    // zero times.
    EXPECT_EQ(levels->MaxLevelId(), 0);
    EXPECT_EQ(levels->MinLevelId(), 1);
    eng::GameObject::Destroy(levels->gameObject());

    Write("LevelConfig", Build([](auto& b) {
              SingleLevelConfigDataBuilder row(b);  // no ID, no Time
              row.add_PoemId(4);
              // FlatBuffers cannot build one table inside another, so this row has to be finished
              // before the next is created.
              auto first = row.Finish();
              std::vector<flatbuffers::Offset<SingleLevelConfigData>> rows{
                  first, CreateSingleLevelConfigData(b, -5, 4, 9)};
              return CreateLevelConfig(b, b.CreateVector(rows));
          }));
    levels = LevelConfigTable::Inst();
    ASSERT_TRUE(Load(levels));
    // An absent number reads as 0, so the first row becomes level 0 with time 0. Neither 0 nor -5
    // is dropped from the list.
    EXPECT_EQ(levels->LevelIdList, V({0, -5}));
    EXPECT_EQ(levels->MaxLevelId(), 0);
    EXPECT_EQ(levels->Get(0)->time, 0);
    EXPECT_EQ(levels->Get(0)->poemId, 4);
}
