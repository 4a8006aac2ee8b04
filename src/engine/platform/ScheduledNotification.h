#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/LocalTime.h"

namespace eng {

/// What a local notification shows and when: a fire time on the local clock face, optionally repeating.
struct LocalNotificationContent {
    std::string title;
    std::string text;
    std::string smallIcon;  ///< name of an app icon resource
    std::string largeIcon;
    LocalDateTime fireTime{};
    std::optional<std::chrono::seconds> repeatInterval;  ///< none: shown once
};

/// A notification kept by the service under its id, on its channel.
struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    LocalNotificationContent content;
};

}  // namespace eng
