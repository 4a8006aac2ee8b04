/*
 * Registers a notification channel and then schedules two reminders that repeat daily, all from
 * the creation hook. Both reminders go through one scheduling helper, which looks up title and
 * text for the current language. A reminder whose texts are missing is logged and skipped, so the
 * other can still be scheduled.
 */
#include "framework/services/LocalNotification.h"

#include <chrono>

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalNotificationService.h"
#include "framework/core/AppConfig.h"
#include "framework/core/JsonTextResource.h"

void LocalNotification::InitOnCreate() {
    // The channel comes first because both notifications are sent under its id.
    ConstructAndroidChannel();
    ConstructAndroidNotification();
    ConstructAndroidNotification2();
}

void LocalNotification::ConstructAndroidChannel() {
    eng::NotificationChannel channel;
    channel.id = AndroidNotificationChannelId;
    channel.name = AndroidNotificationChannelName;
    channel.description = AndroidNotificationChannelDescription;
    channel.importance = eng::NotificationImportance::High;
    eng::LocalNotificationService::Get().RegisterChannel(channel);
}

void LocalNotification::ConstructAndroidNotification() {
    Schedule(notifyId1, 21, 40, "WelfareLotteryTitle", "WelfareLotteryText");
}

void LocalNotification::ConstructAndroidNotification2() {
    Schedule(notifyId2, 20, 50, "SportsLotteryTitle", "SportsLotteryText");
}

void LocalNotification::Schedule(int id, int hour, int minute, const char* titleKey, const char* textKey) {
    auto texts = JsonTextResource::LoadObject(TEXTS_LOAD_NAME);
    AppConfig* config = AppConfig::Inst();
    // Chinese is also the choice when there is no AppConfig.
    const char* lang = !config || config->IsChinese() ? "zh" : "en";
    std::string title, text;
    if (texts) {
        // A missing resource or language entry leaves both strings empty, which the check below
        // turns into a logged skip.
        if (auto it = texts->find(lang); it != texts->end() && it->is_object()) {
            JsonTextResource::ReadString(*it, TEXTS_LOAD_NAME, titleKey, title);
            JsonTextResource::ReadString(*it, TEXTS_LOAD_NAME, textKey, text);
        }
    }
    if (title.empty() || text.empty()) {
        // An empty reminder would be worse than none.
        eng::Log::Error("Local notification {0} not scheduled: \"{1}\" has no {2} texts \"{3}\" and \"{4}\"",
                        id, TEXTS_LOAD_NAME, lang, titleKey, textKey);
        return;
    }
    using namespace std::chrono;
    eng::LocalNotificationContent content;
    content.title = title;
    content.text = text;
    content.smallIcon = "icon_0";
    content.largeIcon = "icon_1";
    // Flooring to days drops the time of day: at 14:25 the sum is midnight + 21 h + 40 min, so
    // 21:40 today.
    content.fireTime = eng::LocalDateTime(floor<days>(eng::LocalTime::Now())) + hours(hour) + minutes(minute);
    content.repeatInterval = days(1);
    eng::LocalNotificationService::Get().SendNotification(content, AndroidNotificationChannelId, id);
}
