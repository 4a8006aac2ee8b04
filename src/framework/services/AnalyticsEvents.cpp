/*
 * Looks the configuration up on each call and caches nothing.
 */
#include "framework/services/AnalyticsEvents.h"

#include "framework/core/AppConfig.h"

std::string AnalyticsEvents::Lang() {
    AppConfig* config = AppConfig::Inst();
    return config ? config->Lang : std::string();
}
