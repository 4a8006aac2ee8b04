#pragma once
#include "framework/core/VeySingleton.h"

/// Reserved for push notifications: holds nothing and does nothing.
class OneSignalNotification : public VeySingleton<OneSignalNotification> {};
