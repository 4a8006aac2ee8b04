/*
 * Starts the analytics service when an app id is configured; without one, inited stays false and
 * both event sending and the closing End call are skipped.
 */
#include "framework/services/ServiceAnalyst.h"

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Device.h"
#include "framework/core/AppConfig.h"
#include "framework/core/DataConfig.h"

void ServiceAnalyst::OnStart() {
    const std::string& appId = DataConfig::Inst()->AnalyticsAppId;
    if (appId.empty()) return;
    inited = true;
    AppConfig* app = AppConfig::Inst();
    // A missing AppConfig gives an empty channel name.
    eng::AnalyticsService::Shared().Start(appId, app ? app->ChannelName : std::string());
    eng::AnalyticsService::Shared().SetProfile(eng::Device::UniqueIdentifier());
}

void ServiceAnalyst::TrackEvent(const std::string& eventName) {
    if (!inited) return;
    eng::AnalyticsService::Shared().SendEvent(eventName);
}

void ServiceAnalyst::OnDestroy() {
    if (inited) eng::AnalyticsService::Shared().End();
}
