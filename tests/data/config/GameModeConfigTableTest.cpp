/*
 * Loads small game mode, item and store files into their tables and checks what lookups and
 * derived lists give for incomplete or repeated rows. Each test writes its file first, then loads
 * the table obtained from Inst and queries it.
 */
#include <gtest/gtest.h>

#include "data/config/ConfigFixture.h"
#include "data/config/GameModeConfigTable.h"
#include "data/config/ItemConfigTable.h"
#include "data/config/StoreConfigTable.h"

using namespace cfgtest;

class EconomyTablesTest : public ConfigTableFixture {};

TEST_F(EconomyTablesTest, GameModeRowWithoutAmountCostsNothing) {
    // Built by hand to leave the amount field out of the row; FlatBuffers then reads it as its
    // default.
    Write("GameModeConfig", Build([](auto& b) {
              SingleGameModeConfigDataBuilder row(b);
              row.add_ID(1001);
              row.add_ItemId(1001);
              std::vector<flatbuffers::Offset<SingleGameModeConfigData>> rows{row.Finish()};
              return CreateGameModeConfig(b, b.CreateVector(rows));
          }));
    auto* table = GameModeConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    ASSERT_NE(table->Get(1001), nullptr);
    EXPECT_EQ(table->Get(1001)->consumeItemId, 1001);
    EXPECT_EQ(table->Get(1001)->consumeItemAmount, 0);
}

TEST_F(EconomyTablesTest, GetIconTellsAMissingIdFromAMissingIcon) {
    Write("ItemConfig", Items({{1001, "Icon/power", 5}, {1002, "Icon/refresh", 0}, {1003, std::nullopt, 0}}));
    auto* table = ItemConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    EXPECT_EQ(table->GetIcon(1002), std::optional<std::string>("Icon/refresh"));
    EXPECT_EQ(table->GetIcon(1003), std::nullopt);
    // An unknown id gives an empty string, while a known row without an icon gives nullopt, so
    // checking only for a value does not prove that the id exists.
    EXPECT_EQ(table->GetIcon(4711), std::optional<std::string>(""));
    EXPECT_EQ(table->Get(1001)->initAmount, 5);
}

TEST_F(EconomyTablesTest, StoreListsFollowAdNumAndProductId) {
    Write("StoreConfig", Stores({
                             {1, 1001, 10, 10201, 3, std::nullopt},       // fortune pack
                             {2, 1002, 2, 10202, 0, "com.poem.refresh"},  // money pack only
                             {3, 1003, 1, 10203, -1, ""},                 // neither
                             {4, 1001, 30, 10204, 5, "com.poem.power"},   // both
                             {1, 1003, 9, 10205, 2, std::nullopt},        // duplicate id, still listed
                         }));
    auto* table = StoreConfigTable::Inst();
    ASSERT_TRUE(Load(table));
    std::vector<int> fortune, money;
    for (auto& r : table->fortuneStoreItemList) fortune.push_back(r->id);
    for (auto& r : table->moneyStoreItemList) money.push_back(r->id);
    // adNum must be above 0: 3, 5 and 2 qualify, 0 and -1 do not. File order is kept and the
    // repeated id 1 appears twice.
    EXPECT_EQ(fortune, std::vector<int>({1, 4, 1}));
    // Only a non-empty productId counts, so row 3 with "" is left out. Row 4 is in both lists.
    EXPECT_EQ(money, std::vector<int>({2, 4}));
    // For a repeated id, Get returns the first row, with 10 items, while the third list entry
    // below is the later row, with 9.
    EXPECT_EQ(table->Get(1)->addItemNum, 10);
    EXPECT_EQ(table->Get(1)->desLanId, 10201);
    EXPECT_EQ(table->fortuneStoreItemList[2]->addItemNum, 9);
}
