#pragma once
#include <functional>

#include "framework/core/VeySingleton.h"

/// Brings the framework up in its fixed order and calls the start-up object back in the same frame.
class VeyEngineDriver : public VeySingleton<VeyEngineDriver> {
public:
    /// Configuration, analytics, ads, the logging switch, event bus and asset loader, then the callback.
    /// Without a build configuration it logs why, leaves logging on, skips the rest and returns false.
    bool InitEngine(std::function<void()> engineInitedCallback = nullptr);
    /// Whether InitEngine brought every part up.
    bool EngineInited() const { return engineInited; }

    std::function<void()> engineInitedCallback;

protected:
    void InitOnCreate() override;

private:
    bool engineInited = false;
};
