#pragma once
#include "framework/core/VeySingleton.h"

/// Schedules the two daily lottery-draw reminders on their own notification channel when it is created.
/// The texts come from the text resource "LocalNotificationTexts" in the build's language.
class LocalNotification : public VeySingleton<LocalNotification> {
public:
    /// The channel's id and display name.
    static constexpr const char* AndroidNotificationChannelId = "CorvainLotteryNotifAndroidId";
    static constexpr const char* AndroidNotificationChannelName = "Default";
    /// The channel's description.
    static constexpr const char* AndroidNotificationChannelDescription = "RavelkinNotifyChannel";
    /// Explicit ids, so scheduling again replaces the two instead of adding copies.
    static constexpr int notifyId1 = 1992120901;
    static constexpr int notifyId2 = 1992120902;
    /// Text resource of the titles and texts.
    static constexpr const char* TEXTS_LOAD_NAME = "LocalNotificationTexts";

protected:
    /// Registers the channel and schedules both notifications.
    void InitOnCreate() override;

private:
    void ConstructAndroidChannel();
    /// The welfare-lottery reminder, daily from today's 21:40.
    void ConstructAndroidNotification();
    /// The sports-lottery reminder, daily from today's 20:50.
    void ConstructAndroidNotification2();
    void Schedule(int id, int hour, int minute, const char* titleKey, const char* textKey);
};
