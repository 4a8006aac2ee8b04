#include <gtest/gtest.h>

#include <limits>

#include "data/model/ItemId.h"
#include "engine/platform/SaveStore.h"
#include "support/ModelFixture.h"

namespace {

class ItemsDataTest : public ModelFixture {
protected:
    ItemsData& items() { return *models()->itemsData; }
};

TEST_F(ItemsDataTest, UseItemSpendsExactlyWhatIsHeld) {
    items().IncreaseItem(ItemId::POWER, 5);
    int* changes = CountEvents(EventID::OnItemsDataChanged);
    Frames(1);
    *changes = 0;
    EXPECT_TRUE(items().UseItem(ItemId::POWER, 5));
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), 0);
    EXPECT_FALSE(items().UseItem(ItemId::POWER, 1));
    Frames(1);
    EXPECT_EQ(*changes, 1) << "a failed use announces nothing";
}

TEST_F(ItemsDataTest, MissingEntriesFailEvenForZeroWhileZeroOnAnEntryStillAnnounces) {
    int* changes = CountEvents(EventID::OnItemsDataChanged);
    EXPECT_FALSE(items().UseItem(ItemId::LIFE, 0));
    EXPECT_FALSE(items().IsItemEnough(ItemId::LIFE, 0));
    items().IncreaseItem(ItemId::LIFE, 0);  // creates the entry
    EXPECT_TRUE(items().UseItem(ItemId::LIFE, 0));
    Frames(1);
    EXPECT_EQ(*changes, 2);
    EXPECT_EQ(items().itemDict.count(ItemId::LIFE), 1u);
}

TEST_F(ItemsDataTest, ChangesAreSavedAndUploadedWithNegativesRaisedToZero) {
    items().IncreaseItem(ItemId::REFRESH, 3);
    items().IncreaseItem(ItemId::LIFE, -2);
    std::string uid = models()->playerData->uid();
    ASSERT_TRUE(EventuallyOnServer([&](poemserver::BackendService& b) {
        auto stored = b.FindItems(uid);
        return stored && stored->item_refresh == 3 && stored->item_life == 0 && stored->item_power == 0;
    }));
    EXPECT_EQ(items().GetItemAmount(ItemId::LIFE), -2) << "negative stays negative in memory";
    ItemsData fresh;
    ASSERT_TRUE(fresh.LoadFromLocal());
    EXPECT_EQ(fresh.GetItemAmount(ItemId::LIFE), -2) << "and in the local save";
    EXPECT_EQ(fresh.GetItemAmount(ItemId::REFRESH), 3);
}

TEST_F(ItemsDataTest, IncreasesStopAtTheEndsOfTheRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int held, add, expected;
    };
    for (Case c :
         {Case{kMax - 5, 10, kMax}, Case{kMax, kMax, kMax}, Case{kMax - 5, 5, kMax},
          Case{kMin + 5, -10, kMin}, Case{kMin, kMin, kMin}, Case{kMax, kMin, -1}, Case{3, -5, -2}}) {
        SCOPED_TRACE(testing::Message() << c.held << " + " << c.add);
        items().itemDict[ItemId::POWER] = c.held;
        items().IncreaseItem(ItemId::POWER, c.add);
        EXPECT_EQ(items().GetItemAmount(ItemId::POWER), c.expected);
    }
    items().itemDict[ItemId::POWER] = kMax - 5;
    items().IncreaseItem(ItemId::POWER, 10);
    std::string uid = models()->playerData->uid();
    EXPECT_TRUE(EventuallyOnServer([&](poemserver::BackendService& b) {
        auto stored = b.FindItems(uid);
        return stored && stored->item_power == kMax;
    })) << "the back end gets the top amount, not 0";
}

TEST_F(ItemsDataTest, RestoreReplacesTheTableOnlyForAnOkRecord) {
    items().IncreaseItem(9999, 4);
    int* changes = CountEvents(EventID::OnItemsDataChanged);
    Frames(1);
    *changes = 0;
    items().RestoreFromServer(NetItemsInfo("", 1, 2, 3));
    items().RestoreFromServer(std::nullopt);
    Frames(1);
    EXPECT_EQ(*changes, 0);
    EXPECT_EQ(items().GetItemAmount(9999), 4);

    items().RestoreFromServer(NetItemsInfo("dev", 7, 8, 9));
    Frames(1);
    EXPECT_EQ(*changes, 1);
    EXPECT_EQ(items().itemDict,
              (std::map<int, int>{{ItemId::POWER, 7}, {ItemId::REFRESH, 8}, {ItemId::LIFE, 9}}));
}

TEST_F(ItemsDataTest, FailedLocalLoadLogsAndKeepsTheTable) {
    items().itemDict[ItemId::POWER] = 2;
    EXPECT_FALSE(items().LoadFromLocal());
    EXPECT_TRUE(log.Contains("ItemsData Load from local failed!"));
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), 2);
}

}  // namespace
