/*
 * Exercises the player, rank, match and fortune-store records through the model fixture: their
 * starting values, their local saves and what they accept from the back end. Saves are mostly
 * checked by loading them into a second, fresh object, so that values held in memory cannot hide a
 * missing write. The fortune-store tests add small store and language tables and follow ads,
 * claims, payouts, toasts and events.
 */
#include <gtest/gtest.h>

#include "data/config/LanguageConfigTable.h"
#include "data/config/StoreConfigTable.h"
#include "data/model/ItemId.h"
#include "engine/platform/Device.h"
#include "engine/platform/SaveStore.h"
#include "framework/ui/ToastSink.h"
#include "support/LogOrder.h"
#include "support/ModelFixture.h"

namespace {

using namespace cfgtest;

class GameModelsTest : public ModelFixture {};

TEST_F(GameModelsTest, FreshModelsStartEmpty) {
    auto* m = models();
    EXPECT_TRUE(m->itemsData->itemDict.empty());
    EXPECT_TRUE(m->fortuneStoreData->dataDict.empty());
    EXPECT_EQ(m->powerRegainData->lastEnterGameTimestamp, 0);
    // The level starts at 1, unlike the other fresh values, which are 0 or empty.
    EXPECT_EQ(m->gamesData->matchGameData->level, 1);
    EXPECT_EQ(m->gamesData->rankGameData->maxScore, 0);
    EXPECT_TRUE(m->gamesData->soloGameData->dataDict.empty());
    EXPECT_EQ(GameModels::Inst(), m);
}

TEST_F(GameModelsTest, PlayerIdentityComesFromTheDevice) {
    auto& player = *models()->playerData;
    EXPECT_EQ(player.uid(), eng::Device::UniqueIdentifier());
    // The name part is empty until UpdatePlayerData is called, so the joined form ends in the
    // underscore.
    EXPECT_EQ(player.uid_name(), player.uid() + "_");
    player.UpdatePlayerData("清风");
    EXPECT_EQ(player.uid_name(), player.uid() + "_清风");
    player.SaveToLocal();
    NetUserInfo stored;
    ASSERT_TRUE(stored.LoadFromLocal());
    EXPECT_EQ(stored.id, player.uid());
    EXPECT_EQ(stored.name, "清风");
    EXPECT_EQ(stored.lang, "zh");
}

TEST_F(GameModelsTest, QuitLogsThePreviousStampAndSavesNow) {
    // A known stamp of 0 makes the first expected log line exact. The saved value is the time of
    // quitting, so it can only be checked as greater than 0.
    models()->powerRegainData->lastEnterGameTimestamp = 0;
    engine().Quit();
    const std::vector<std::string> lines = {"保存上次游戏时间: 0", "保存上次游玩时间!"};
    EXPECT_EQ(LinesAmong(log, lines), lines) << "the stamp held is logged before the save replaces it";
    auto saved =
        eng::SaveStore::Default().Load<int64_t>("LastEnterGameTimestamp", NetDataModels::saveSetting());
    ASSERT_TRUE(saved);
    EXPECT_GT(*saved, 0);
}

// Saving keeps the score, the last status and the player's id, while a restore from the back end
// takes the score alone.
TEST_F(GameModelsTest, RankRecordSavesItsThreeFieldsAndRestoresOnlyTheTotal) {
    auto& rank = *models()->gamesData->rankGameData;
    rank.maxScore = 8000;
    rank.lastGameStatus = 1;
    rank.SaveToLocal();
    auto raw = eng::SaveStore::Default().LoadJson("NetRankPlayInfo", NetDataModels::saveSetting());
    ASSERT_TRUE(raw);
    EXPECT_EQ((*raw)["maxscore"], 8000);
    EXPECT_EQ((*raw)["lastGameStatus"], 1);
    EXPECT_EQ((*raw)["id"], models()->playerData->uid());

    RankGameData fresh;
    fresh.LoadFromLocal();
    EXPECT_EQ(fresh.maxScore, 8000);
    EXPECT_TRUE(fresh.lastGameIsDead());

    RankGameData restored;
    // A record with an empty id is not accepted, so its 5 is ignored and the score stays 0; the
    // next record has an id and sets 1234.
    restored.RestoreFromServer(NetRankPlayInfo("", 5));
    EXPECT_EQ(restored.maxScore, 0);
    restored.RestoreFromServer(NetRankPlayInfo("dev", 1234));
    EXPECT_EQ(restored.maxScore, 1234);
    EXPECT_EQ(restored.lastGameStatus, 0);
}

TEST_F(GameModelsTest, RankLoadFailureIsAnError) {
    // Nothing has been saved for this record yet, so the load logs an error and the default score
    // stays.
    RankGameData fresh;
    fresh.LoadFromLocal();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NetRankPlayInfo Load Failed!"));
    EXPECT_EQ(fresh.maxScore, 0);
}

TEST_F(GameModelsTest, MatchRecordRoundTripsAndRestoresWhenOk) {
    auto& match = *models()->gamesData->matchGameData;
    // With no poems played the rate is 0 rather than a division by zero. After the restore, 30
    // correct out of 40 gives 75, so the rate is a percentage.
    EXPECT_FLOAT_EQ(match.GetCorrectRate(), 0.0f);
    match.RestoreFromServer(NetMatchPlayInfo("dev", 3, 1200, 40, 30));
    EXPECT_EQ(match.level, 3);
    EXPECT_FLOAT_EQ(match.GetCorrectRate(), 75.0f);
    // No save is called here: the fresh object finds the values because the restore itself wrote
    // them locally.
    MatchGameData fresh;
    fresh.LoadFromLocal();
    EXPECT_EQ(fresh.eloScore, 1200);
    EXPECT_EQ(fresh.totalPoemPlay, 40);
    MatchGameData untouched;
    // A default record is not OK, so the level keeps its starting value.
    untouched.RestoreFromServer(NetMatchPlayInfo());
    EXPECT_EQ(untouched.level, 1);
}

class FortuneStoreDataTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Both packs pay 10 energy for 3 ads. They differ in their text: 10202 ends in a stray
        // brace, which makes it a malformed template for the test below.
        Write("StoreConfig", Stores({{1, ItemId::POWER, 10, 10201, 3, std::nullopt},
                                     {2, ItemId::POWER, 10, 10202, 3, std::nullopt}}));
        Write("LanguageConfig", Languages({{10047, "获得奖励：", "Reward: "},
                                           {10201, "体力×{0}", "Energy x{0}"},
                                           {10202, "体力×{0} {", "Energy x{0} {"}}));
        ASSERT_TRUE(Load(StoreConfigTable::Inst())) << lastError;
        ASSERT_TRUE(Load(LanguageConfigTable::Inst())) << lastError;
        // The toast sink is shared between tests, so it is emptied before each test as well as
        // after it.
        ToastSink::Clear();
    }
    void TearDown() override {
        ToastSink::Clear();
        ModelFixture::TearDown();
    }
    FortuneStoreData& store() { return *models()->fortuneStoreData; }
};

TEST_F(FortuneStoreDataTest, AMalformedRewardTextShowsAsItStandsAndIsLoggedOnce) {
    // Six ads pay for exactly two claims of 3, so the malformed text is shown twice while the
    // error may be logged only once.
    for (int i = 0; i < 6; ++i) store().OnAdComplete(2);
    log.Clear();
    store().GetFortune(2);
    store().GetFortune(2);
    EXPECT_EQ(ToastSink::TakeAll(),
              (std::vector<std::string>{"获得奖励：体力×{0} {", "获得奖励：体力×{0} {"}))
        << "no debugging marker reaches the player";
    auto errors = log.Lines(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "once, however often the text is shown";
    EXPECT_NE(errors[0].find("10202"), std::string::npos) << errors[0];
}

TEST_F(FortuneStoreDataTest, AdsCountUpAndClaimsSpendTheAdNumberKeepingTheSurplus) {
    int* changes = CountEvents(EventID::OnFortuneStoreAdNumChanged);
    EXPECT_FALSE(store().Get(1));
    // Five ads minus the 3 spent by the claim leave 2, and the six events are five ads plus one
    // claim.
    for (int i = 0; i < 5; ++i) store().OnAdComplete(1);
    EXPECT_EQ(store().Get(1)->watchedAdNum, 5);
    store().GetFortune(1);
    EXPECT_EQ(store().Get(1)->watchedAdNum, 2);
    EXPECT_EQ(models()->itemsData->GetItemAmount(ItemId::POWER), 10);
    EXPECT_EQ(ToastSink::TakeAll(), (std::vector<std::string>{"获得奖励：体力×10"}));
    Frames(1);
    EXPECT_EQ(*changes, 6);

    store().GetFortune(1);  // 2 < 3: nothing
    EXPECT_EQ(store().Get(1)->watchedAdNum, 2);
    EXPECT_EQ(ToastSink::Pending(), 0u);

    // The fresh object reads 2, which shows that the model saves its changes without being asked.
    FortuneStoreData fresh;
    ASSERT_TRUE(fresh.LoadFromLocal());
    EXPECT_EQ(fresh.Get(1)->watchedAdNum, 2);
}

TEST_F(FortuneStoreDataTest, ClaimsLeaveTheSurplusAndPayOncePerAdNumber) {
    struct Case {
        int watched;
        int claims;
        int left;
        int paid;  // energy received
    };
    // Six ads and two claims leave 6 - 3 - 3 = 0 and pay 20; two ads are below the ad number, so
    // that claim leaves them and pays nothing.
    for (Case c : {Case{3, 1, 0, 10}, Case{5, 1, 2, 10}, Case{6, 2, 0, 20}, Case{2, 1, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.watched) + " watched, " + std::to_string(c.claims) + " claims");
        store().dataDict.clear();
        // Only the ad counts are cleared between cases. The energy adds up across them, so each
        // payout is measured as a difference.
        int before = models()->itemsData->GetItemAmount(ItemId::POWER);
        for (int i = 0; i < c.watched; ++i) store().OnAdComplete(1);
        // Stepping a frame first gets the ad events out of the way, so the counter made next sees
        // only those of the claims.
        Frames(1);
        int* changes = CountEvents(EventID::OnFortuneStoreAdNumChanged);
        ToastSink::Clear();
        for (int i = 0; i < c.claims; ++i) store().GetFortune(1);
        Frames(1);
        EXPECT_EQ(store().Get(1)->watchedAdNum, c.left);
        EXPECT_EQ(models()->itemsData->GetItemAmount(ItemId::POWER) - before, c.paid);
        EXPECT_EQ(ToastSink::Pending(), static_cast<size_t>(c.paid / 10)) << "one toast per payout";
        EXPECT_EQ(*changes, c.paid / 10) << "a claim below the ad number sends nothing";
    }
}

TEST_F(FortuneStoreDataTest, TheFirstAdOfAPackCreatesItsEntryAndAnEmptySaveLoadsNothing) {
    // Pack 7 has no row in the store table, yet its ad is counted: recording an ad does not depend
    // on the table.
    store().OnAdComplete(7);
    ASSERT_TRUE(store().Get(7));
    EXPECT_EQ(store().Get(7)->id, 7);
    EXPECT_EQ(store().Get(7)->watchedAdNum, 1);

    FortuneStoreData empty;
    // An empty save exists here, so loading returns false without an error and keeps the entry
    // already held. The last test has no save at all, and that case is logged as an error.
    empty.SaveToLocal();
    FortuneStoreData fresh;
    fresh.dataDict.emplace(3, FortuneStoreItem(3, 4));
    log.Clear();
    EXPECT_FALSE(fresh.LoadFromLocal());
    EXPECT_EQ(fresh.Get(3)->watchedAdNum, 4) << "nothing changes";
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
}

TEST_F(FortuneStoreDataTest, ClaimOnAnUnknownPackDoesNothing) {
    // The claim must not create an entry for the pack either, as the empty dictionary shows.
    store().GetFortune(42);
    EXPECT_EQ(ToastSink::Pending(), 0u);
    EXPECT_TRUE(store().dataDict.empty());
}

TEST_F(FortuneStoreDataTest, FailedLoadIsAnError) {
    FortuneStoreData fresh;
    EXPECT_FALSE(fresh.LoadFromLocal());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "FortuneStoreData Load From Local failed!"));
}

}  // namespace
