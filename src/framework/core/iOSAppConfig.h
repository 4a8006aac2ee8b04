#pragma once
#include "framework/core/AppConfig.h"

/// A preset for iPhone builds: channel "iOS" with the consent screen on; everything else unset.
class iOSAppConfig : public AppConfig {
public:
    iOSAppConfig();
};
