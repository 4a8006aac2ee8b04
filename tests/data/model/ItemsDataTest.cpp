/*
 * Follows item amounts from the table in memory to the local save and to a back end run by the
 * fixture. Changes are saved and uploaded as they happen; an upload that fails is kept as an
 * unsent record and goes out later. Several tests therefore stop and restart the server, and wait
 * for results with a time limit because replies arrive on another thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <thread>

#include "data/backend/GameNet.h"
#include "data/model/ItemId.h"
#include "engine/platform/SaveStore.h"
#include "support/ModelFixture.h"

namespace {

class ItemsDataTest : public ModelFixture {
protected:
    ItemsData& items() { return *models()->itemsData; }
    /// The back end holds these amounts for the player (within a few seconds).
    bool BackendHolds(int power, int refresh, int life) {
        std::string uid = models()->playerData->uid();
        // The upload may still be on its way, so the stored record is polled instead of being read
        // once.
        return EventuallyOnServer([&](poemserver::BackendService& b) {
            auto stored = b.FindItems(uid);
            return stored && stored->item_power == power && stored->item_refresh == refresh &&
                   stored->item_life == life;
        });
    }
    /// Stops the stand-in: requests fail from now on.
    void BackendDown() {
        // The port is noted before stopping, so that BackendUp can listen on the same one and the
        // client's address stays valid.
        port_ = server->Port();
        server->Stop();
    }
    /// Starts a stand-in again on the same address, with an empty store.
    void BackendUp() {
        poemserver::ServerOptions options;
        options.port = port_;
        standIn_->server = std::make_unique<poemserver::PoemServer>(options);
        standIn_->server->Start();
        server = standIn_->server.get();
    }
    /// Steps frames until the condition holds (the replies come on a worker), up to a few seconds.
    bool Eventually(const std::function<bool()>& done) {
        // 2500 rounds with a sleep of 2 ms give at least 5 seconds before giving up. Frames have
        // to be stepped in between, or the replies would not be handled.
        for (int i = 0; i < 2500 && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    unsigned short port_ = 0;
};

TEST_F(ItemsDataTest, UseItemSpendsExactlyWhatIsHeld) {
    items().IncreaseItem(ItemId::POWER, 5);
    int* changes = CountEvents(EventID::OnItemsDataChanged);
    // Lets the event of the increase arrive before the counter is reset, so that only the two uses
    // are counted.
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
    // A missing entry is not the same as an amount of 0: without one, even using 0 fails. Once the
    // entry exists, using 0 succeeds, and the two events come from the increase and that use.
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
    // The upload turns -2 into 0, but memory and the local save keep -2, so a later increase of 3
    // would give 1.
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
    // Sums outside the int range stop at its ends: kMax - 5 plus 10 gives kMax. Sums inside it are
    // exact, such as kMax + kMin = -1, and an amount may cross zero, as 3 - 5 = -2 does.
    for (Case c :
         {Case{kMax - 5, 10, kMax}, Case{kMax, kMax, kMax}, Case{kMax - 5, 5, kMax},
          Case{kMin + 5, -10, kMin}, Case{kMin, kMin, kMin}, Case{kMax, kMin, -1}, Case{3, -5, -2}}) {
        SCOPED_TRACE(testing::Message() << c.held << " + " << c.add);
        items().itemDict[ItemId::POWER] = c.held;
        items().IncreaseItem(ItemId::POWER, c.add);
        EXPECT_EQ(items().GetItemAmount(ItemId::POWER), c.expected);
    }
    // The last case left -2, so the top amount is built again to check what is uploaded for it.
    // Had the sum wrapped to a negative number, the upload would have raised it to 0.
    items().itemDict[ItemId::POWER] = kMax - 5;
    items().IncreaseItem(ItemId::POWER, 10);
    std::string uid = models()->playerData->uid();
    EXPECT_TRUE(EventuallyOnServer([&](poemserver::BackendService& b) {
        auto stored = b.FindItems(uid);
        return stored && stored->item_power == kMax;
    })) << "the back end gets the top amount, not 0";
}

TEST_F(ItemsDataTest, AChangeTheBackEndMissedIsSentOnceItAnswersAgain) {
    items().IncreaseItem(ItemId::POWER, 4);
    ASSERT_TRUE(BackendHolds(4, 0, 0));
    BackendDown();
    items().IncreaseItem(ItemId::POWER, 10);
    items().IncreaseItem(ItemId::LIFE, 1);
    ASSERT_TRUE(Eventually([&] {
        // Two uploads fail in turn, and only the second carries the life item. Waiting for it
        // avoids checking the earlier record, which holds the same 4 + 10 = 14 energy.
        auto unsent = items().Unsent();
        return unsent && unsent->item_life == 1;
    })) << "the latest record that could not be sent is kept";
    EXPECT_EQ(items().Unsent()->item_power, 14);

    BackendUp();
    // This request has nothing to do with items. Its answer shows that the back end is reachable
    // again, and the kept record is sent after it.
    auto info = GameNet::Inst()->GetServerInfo();  // the first answer of the back end
    ASSERT_TRUE(Eventually([&] { return info.IsDone(); }));
    ASSERT_TRUE(info.Result().has_value());
    EXPECT_TRUE(BackendHolds(14, 0, 1)) << "the back end converges on the device's amounts";
    EXPECT_TRUE(Eventually([&] { return !items().Unsent(); }));
    // A new object would find a record left in the save store, so this checks that the stored copy
    // is gone too, not just the one in memory.
    ItemsData nextStart;
    EXPECT_FALSE(nextStart.Unsent()) << "nothing is left to send at the next start";
}

TEST_F(ItemsDataTest, ARestoreNeverBringsBackAmountsOlderThanAFailedSend) {
    items().IncreaseItem(ItemId::POWER, 4);
    ASSERT_TRUE(BackendHolds(4, 0, 0));
    BackendDown();
    items().IncreaseItem(ItemId::POWER, 10);
    ASSERT_TRUE(Eventually([&] { return items().Unsent().has_value(); }));
    BackendUp();

    // The next start finds the unsent record in the save store and the back end's older copy.
    std::string uid = models()->playerData->uid();
    // A new object stands for the next start: it has no amounts in memory and depends on what was
    // saved.
    ItemsData nextStart;
    struct Case {
        const char* name;
        NetItemsInfo restored;
        int power;
    };
    // The order matters. The other player's record first sets the amount to 4, so the 14 in the
    // second case can only come from the unsent record, which the first restore must leave in
    // place.
    for (const Case& c :
         {Case{"another player's record is taken as it is", NetItemsInfo("other", 4, 0, 0), 4},
          Case{"the player's older record", NetItemsInfo(uid, 4, 0, 0), 14}}) {
        SCOPED_TRACE(c.name);
        nextStart.RestoreFromServer(c.restored);
        EXPECT_EQ(nextStart.GetItemAmount(ItemId::POWER), c.power);
    }
    // The restarted server began with an empty store, so 14 can only be there because it was sent
    // again.
    EXPECT_TRUE(BackendHolds(14, 0, 0)) << "and the kept amounts are sent";
    EXPECT_TRUE(Eventually([&] { return !nextStart.Unsent(); }));
}

TEST_F(ItemsDataTest, RestoreReplacesTheTableOnlyForAnOkRecord) {
    // Id 9999 is none of the three items the back end knows. It survives the refused records and
    // disappears with the accepted one, which shows that the table is replaced and not merged.
    items().IncreaseItem(9999, 4);
    int* changes = CountEvents(EventID::OnItemsDataChanged);
    Frames(1);
    *changes = 0;
    // An empty id makes the record not OK, and an absent record is treated the same way: no change
    // and no event.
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
    // Writing to the table directly saves nothing, so the load below finds no record and must
    // leave the 2 in place.
    items().itemDict[ItemId::POWER] = 2;
    EXPECT_FALSE(items().LoadFromLocal());
    EXPECT_TRUE(log.Contains("ItemsData Load from local failed!"));
    EXPECT_EQ(items().GetItemAmount(ItemId::POWER), 2);
}

}  // namespace
