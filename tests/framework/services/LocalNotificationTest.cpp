/*
 * Checks that creating the LocalNotification singleton registers one channel and schedules two
 * daily reminders with the notification service. The fixture fixes the time zone and the wall
 * clock first, because the fire times are worked out from local time at creation. Each test then
 * creates the singleton and reads the result back from the service. Texts and language come from
 * resource files, which some tests replace with a temporary asset root before creation.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/platform/LocalNotificationService.h"
#include "framework/core/AppConfig.h"
#include "framework/services/LocalNotification.h"
#include "support/EngineFixture.h"
#include "support/ScopedTimeZone.h"
#include "support/TempAssetRoot.h"

namespace {

using eng::LocalTime;
using namespace std::chrono;

class LocalNotificationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::LocalNotificationService::Get().UseStoreFile({});
        // The service is shared by all tests, so reminders left over from an earlier one would
        // spoil the counts.
        eng::LocalNotificationService::Get().Clear();
        AppConfig::Reset();
        eng::Resources::SetAssetRoot(POEM_ASSET_DIR);
        // 2025-05-01 22:15 on a UTC device: after both reminders' times of the day.
        clock().SetWall(system_clock::time_point(seconds(1746137700)));
    }
    void TearDown() override {
        eng::LocalNotificationService::Get().Clear();
        AppConfig::Reset();
        EngineFixture::TearDown();
    }
    // Inst() hands back a live instance if there is one, so the old object has to be destroyed
    // first for creation to run again.
    void CreateFresh() {
        if (auto* live = LocalNotification::GetInstance()) eng::GameObject::Destroy(live->gameObject());
        LocalNotification::Inst();
    }
    // A member, so UTC is already in force when SetUp sets the clock and when the reminders take
    // their local times.
    ScopedTimeZone utc{"UTC0"};
    std::filesystem::path shippedAssets = POEM_ASSET_DIR;
};

TEST_F(LocalNotificationTest, CreationRegistersTheChannelAndTwoDailyReminders) {
    LocalNotification::Inst();
    auto& service = eng::LocalNotificationService::Get();
    auto channel = service.GetChannel("CorvainLotteryNotifAndroidId");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->name, "Default");
    EXPECT_EQ(channel->description, "RavelkinNotifyChannel");
    EXPECT_EQ(static_cast<int>(channel->importance), 4);
    EXPECT_FALSE(channel->canBypassDnd || channel->canShowBadge || channel->enableLights ||
                 channel->enableVibration);

    // Ids and times of day of the two reminders. The ids are fixed, which lets the other tests
    // look a reminder up directly.
    struct Expect {
        int id, hour, minute;
    } expected[] = {{1992120901, 21, 40}, {1992120902, 20, 50}};
    for (const auto& e : expected) {
        auto n = service.Find(e.id);
        ASSERT_TRUE(n) << e.id;
        EXPECT_EQ(n->channelId, "CorvainLotteryNotifAndroidId");
        EXPECT_EQ(n->content.smallIcon, "icon_0");
        EXPECT_EQ(n->content.largeIcon, "icon_1");
        EXPECT_EQ(n->content.repeatInterval, std::optional<seconds>(days(1)));
        // Today's time, although it has already passed; the service shows it from tomorrow on.
        EXPECT_EQ(n->content.fireTime, LocalTime::Make(2025, 5, 1, e.hour, e.minute));
        // At 22:15 on 1 May the 21:40 reminder is past, so the next one is fireTime plus one day:
        // 2 May, 21:40.
        EXPECT_EQ(eng::LocalNotificationService::NextFireTime(*n, LocalTime::Now()),
                  LocalTime::Make(2025, 5, 2, e.hour, e.minute));
        EXPECT_FALSE(n->content.title.empty());
        EXPECT_FALSE(n->content.text.empty());
    }
    EXPECT_NE(service.Find(1992120901)->content.title, service.Find(1992120902)->content.title);
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
}

// The second creation schedules the same two ids and the same channel id again. They replace the
// first ones, so the totals stay at two and one instead of doubling.
TEST_F(LocalNotificationTest, CreatingTwiceLeavesTwoNotifications) {
    CreateFresh();
    Frames(1);
    CreateFresh();
    EXPECT_EQ(eng::LocalNotificationService::Get().Scheduled().size(), 2u);
    EXPECT_EQ(eng::LocalNotificationService::Get().Channels().size(), 1u);
}

TEST_F(LocalNotificationTest, TextsFollowTheBuildLanguage) {
    TempAssetRoot assets;
    // The config must be in place before Inst(), since the texts are chosen at creation. The
    // shipped texts are copied next to it because the temporary root does not contain them.
    assets.WriteResource("AndroidAppConfig", R"({"ChannelName":"Android","Lang":"en"})");
    assets.WriteResource("LocalNotificationTexts", *eng::Resources::ReadFile(shippedAssets / "Resources" /
                                                                             "LocalNotificationTexts.json"));
    LocalNotification::Inst();
    auto n = eng::LocalNotificationService::Get().Find(1992120902);
    ASSERT_TRUE(n);
    EXPECT_NE(n->content.title.find("lottery"), std::string::npos) << n->content.title;
}

TEST_F(LocalNotificationTest, MissingTextsScheduleNothingAndAreLogged) {
    TempAssetRoot assets;
    // The temporary root is empty here, so no texts are found. The channel does not depend on them
    // and is registered all the same.
    LocalNotification::Inst();
    EXPECT_TRUE(eng::LocalNotificationService::Get().Scheduled().empty());
    EXPECT_TRUE(eng::LocalNotificationService::Get().GetChannel("CorvainLotteryNotifAndroidId"));
    EXPECT_EQ(log.Lines(eng::LogLevel::Error).size(), 2u);
}

}  // namespace
