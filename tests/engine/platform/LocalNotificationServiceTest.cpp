/*
 * Checks the schedule of local notifications: sending under an id, refusing bad requests, working
 * out the next fire time, and keeping channels and notifications in a file. A notification needs a
 * channel registered beforehand, which SetUp does for each test. Persistence is tested with a
 * second service object that shares nothing with the first but the store file.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/platform/LocalNotificationService.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

namespace {

using eng::LocalTime;
using namespace std::chrono;

// Builds a valid notification that repeats each day, so a test changes just the field it is about.
eng::LocalNotificationContent Daily(const char* title, eng::LocalDateTime at) {
    eng::LocalNotificationContent c;
    c.title = title;
    c.text = "text";
    c.smallIcon = "icon_0";
    c.largeIcon = "icon_1";
    c.fireTime = at;
    c.repeatInterval = days(1);
    return c;
}

class LocalNotificationServiceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        service.RegisterChannel({"ch", "Default", "about", eng::NotificationImportance::High});
    }
    eng::LocalNotificationService service;
    TempAssetRoot folder;
};

TEST_F(LocalNotificationServiceTest, SendingUnderAnIdReplacesIt) {
    auto at = LocalTime::Make(2025, 5, 1, 21, 40);
    EXPECT_TRUE(service.SendNotification(Daily("first", at), "ch", 7));
    EXPECT_TRUE(service.SendNotification(Daily("other", at), "ch", 8));
    EXPECT_TRUE(service.SendNotification(Daily("again", at), "ch", 7));
    auto all = service.Scheduled();
    ASSERT_EQ(all.size(), 2u);
    // Id 7 comes first although it was the last one sent, and its title is the newer one.
    EXPECT_EQ(all[0].id, 7);
    EXPECT_EQ(all[0].content.title, "again");
    EXPECT_EQ(all[0].channelId, "ch");
    EXPECT_FALSE(service.Find(9));
}

TEST_F(LocalNotificationServiceTest, UnknownChannelOrBadIntervalSchedulesNothing) {
    auto bad = Daily("x", LocalTime::Make(2025, 5, 1, 8));
    EXPECT_FALSE(service.SendNotification(bad, "nope", 1));
    // The channel is valid this time, so the zero interval is the sole reason for refusal.
    // Repeated steps of zero seconds would never get past a later time.
    bad.repeatInterval = seconds(0);
    EXPECT_FALSE(service.SendNotification(bad, "ch", 2));
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_EQ(log.Lines(eng::LogLevel::Error).size(), 2u);
}

TEST_F(LocalNotificationServiceTest, NextFireTimeStepsByTheRepeatInterval) {
    eng::ScheduledNotification n{1, "ch", Daily("d", LocalTime::Make(2025, 5, 1, 21, 40))};
    // The bound is inclusive: 21:40:00 fires the same day, while 21:40:01 moves to 2 May. From 4
    // May 23:00 the answer is 5 May 21:40, four whole days after the first fire time.
    struct Case {
        eng::LocalDateTime notBefore, expected;
    } cases[] = {
        {LocalTime::Make(2025, 5, 1, 8), LocalTime::Make(2025, 5, 1, 21, 40)},
        {LocalTime::Make(2025, 5, 1, 21, 40), LocalTime::Make(2025, 5, 1, 21, 40)},
        {LocalTime::Make(2025, 5, 1, 21, 40, 1), LocalTime::Make(2025, 5, 2, 21, 40)},
        {LocalTime::Make(2025, 5, 4, 23), LocalTime::Make(2025, 5, 5, 21, 40)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::LocalNotificationService::NextFireTime(n, c.notBefore), c.expected);
    n.content.repeatInterval.reset();
    // Without a repeat, a fire time that lies before the bound has no successor.
    EXPECT_FALSE(eng::LocalNotificationService::NextFireTime(n, LocalTime::Make(2025, 5, 2)));
}

TEST_F(LocalNotificationServiceTest, StoreFileKeepsTheScheduleForTheNextStart) {
    auto file = folder.Path() / "notifications.json";
    service.UseStoreFile(file);
    // SetUp registered the channel before a store file was in use, so it is registered again with
    // the file attached.
    service.RegisterChannel({"ch", "Default", "about", eng::NotificationImportance::High});
    auto at = LocalTime::Make(2025, 5, 1, 20, 50);
    service.SendNotification(Daily("体彩", at), "ch", 42);

    eng::LocalNotificationService nextStart;
    nextStart.UseStoreFile(file);
    auto channel = nextStart.GetChannel("ch");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->importance, eng::NotificationImportance::High);
    auto kept = nextStart.Find(42);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->content.title, "体彩");
    EXPECT_EQ(kept->content.fireTime, at);
    EXPECT_EQ(kept->content.repeatInterval, std::optional<seconds>(days(1)));
}

TEST_F(LocalNotificationServiceTest, ADamagedStoreIsLoggedAndLeftUntilTheNextChange) {
    auto file = folder.Write("notifications.json", "{\"channels\": [ {\"id\": 3");
    service.UseStoreFile(file);
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "damaged"));
    // Loading must not touch the damaged file; the first change afterwards replaces it with a
    // readable one.
    EXPECT_EQ(*eng::Resources::ReadFile(file), "{\"channels\": [ {\"id\": 3");
    service.RegisterChannel({"ch", "Default", "", eng::NotificationImportance::Default});
    eng::LocalNotificationService reread;
    reread.UseStoreFile(file);
    EXPECT_TRUE(reread.GetChannel("ch"));
}

}  // namespace
