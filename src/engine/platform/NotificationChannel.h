#pragma once
#include <string>

namespace eng {

/// How insistently a channel's notifications are shown (the values Android uses).
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

/// A notification channel: notifications are posted on one; every option defaults to off.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
};

}  // namespace eng
