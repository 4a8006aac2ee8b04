/*
 * Starts the framework's services one after another and then runs the caller's callback, all
 * within InitEngine. The configuration comes first because the logging switch depends on its
 * channel, and without it nothing else is started.
 */
#include "framework/core/VeyEngineDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "framework/assets/VeyResManager.h"
#include "framework/core/AppConfig.h"
#include "framework/core/DataConfig.h"
#include "framework/core/VeyEventManager.h"
#include "framework/services/VeyAD.h"
#include "framework/services/VeyAnalyst.h"

void VeyEngineDriver::InitOnCreate() {
    if (eng::Engine::Exists()) eng::Engine::Get().SetTargetFrameRate(60);
}

bool VeyEngineDriver::InitEngine(std::function<void()> callback) {
    // Stored before the first step, so it stays set even when the start fails, but it is not
    // called then.
    engineInitedCallback = std::move(callback);

    eng::Log::Info("AppConfig Init");
    AppConfig* appConfig = AppConfig::Inst();
    if (!appConfig) {
        // Every later step needs the channel or the language; the game cannot start without them.
        eng::Log::Error(
            "AppConfig Init failed: no build configuration for the platform {0}; the game cannot start",
            eng::Platform::Name(eng::Platform::Current()));
        return false;
    }
    appConfig->Init();

    eng::Log::Info("DataConfig Init");
    DataConfig::Inst()->Init();

    eng::Log::Info("VeyAnalyst Init");
    VeyAnalyst::Inst()->Init();

    VeyAD::Inst();

    // Comes after the steps above so that their start-up lines are not cut off by this switch on
    // other channels.
    eng::Log::SetEnabled(appConfig->IsDevelopmentChannel());

    VeyEventManager::Inst()->InitInstance();
    VeyResManager::Inst()->InitInstance();

    // Set before the callback, which can then already see EngineInited() as true.
    engineInited = true;
    if (engineInitedCallback) engineInitedCallback();
    return true;
}
