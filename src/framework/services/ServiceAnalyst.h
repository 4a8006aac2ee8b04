#pragma once
#include "framework/services/VeyAnalyst.h"

/// The game's analytics on the engine's analytics service; off for the whole run without an app id.
class ServiceAnalyst : public VeyAnalyst {
public:
    void OnStart() override;
    void TrackEvent(const std::string& eventName) override;

    /// Whether the service was started.
    bool inited = false;

protected:
    void OnDestroy() override;
};
