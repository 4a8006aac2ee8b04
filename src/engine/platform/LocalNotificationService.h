#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/NotificationChannel.h"
#include "engine/platform/ScheduledNotification.h"

namespace eng {

/// The device's local-notification service: registered channels and the schedule of notifications by id.
/// Sending under an id that is already scheduled replaces it. With a store file the schedule outlives the
/// process, as a phone's does across app starts. Main thread only.
class LocalNotificationService {
public:
    /// The process's service.
    static LocalNotificationService& Get();

    /// Registers a channel, or updates the one with the same id.
    void RegisterChannel(const NotificationChannel& channel);
    /// The channel with that id, or nothing.
    std::optional<NotificationChannel> GetChannel(std::string_view id) const;
    /// Every registered channel, by id.
    std::vector<NotificationChannel> Channels() const;

    /// Schedules a notification under an explicit id on a registered channel, replacing any with that id.
    /// Returns false (and logs) when the channel is not registered; nothing is scheduled then.
    bool SendNotification(const LocalNotificationContent& content, std::string_view channelId, int id);
    /// The scheduled notification with that id, or nothing.
    std::optional<ScheduledNotification> Find(int id) const;
    /// Every scheduled notification, by id.
    std::vector<ScheduledNotification> Scheduled() const;

    /// The first showing at or after `notBefore`: the fire time, or a later repeat; nothing when a
    /// one-time notification's time has passed.
    static std::optional<LocalDateTime> NextFireTime(const ScheduledNotification& notification,
                                                     LocalDateTime notBefore);

    /// Keeps the schedule in `file`: reads what it holds now (a damaged file is logged and left as it
    /// is until the next change) and writes every change to it. An empty path keeps it in memory only.
    void UseStoreFile(std::filesystem::path file);
    /// Forgets every channel and notification (tests); the store file, if any, is emptied too.
    void Clear();

private:
    void Save() const;
    void LoadStore();

    std::map<std::string, NotificationChannel, std::less<>> channels_;
    std::map<int, ScheduledNotification> scheduled_;
    std::filesystem::path storeFile_;
};

}  // namespace eng
