/*
 * Sets two inherited fields after the AppConfig base is constructed.
 */
#include "framework/core/iOSAppConfig.h"

iOSAppConfig::iOSAppConfig() {
    ChannelName = "iOS";
    Privacy = true;
}
