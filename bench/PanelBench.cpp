// Costs of the panel manager: opening the message box until it is built and open, and a burst of toasts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/ToastSink.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIMessagePanelData.h"
#include "screens/ScreenComponentTypes.h"
#include "screens/common/UIPopMessagePanel.h"
#include "screens/start/Starter.h"

namespace {

struct Scene {
    Scene() : engine(std::make_unique<eng::ManualClock>()) {
        eng::Log::SetEnabled(false);
        eng::Audio::Init("null");
        ScreenComponentTypes::RegisterAll();
        eng::UiSystem::Get().SetScreenSize({1080, 1920});
        Starter::runOnCreate = false;  // the scene only, not the game's start-up
        eng::LayoutLoader::InstantiateNow("Scenes/Main");
        Starter::runOnCreate = true;
    }
    ~Scene() {
        ToastSink::Clear();
        eng::Audio::Shutdown();
        eng::Log::SetEnabled(true);
    }
    // Steps frames until the manager's entries all have their panels (the layout reads on a worker).
    void PumpLoaded() {
        auto loaded = [] {
            for (auto& item : UIManager::Inst()->uiQueue())
                if (!item->uiPanel.Get()) return false;
            return true;
        };
        while (!loaded()) {
            engine.StepFrame(1.0 / 60);
            if (!loaded()) std::this_thread::yield();
        }
    }
    eng::Engine engine;
};

/// Opens the message box (layout read, built, bound, handed its record, opened) and closes it again.
void BM_MessageBoxOpenAndClose(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        auto data = std::make_shared<UIMessagePanelData>();
        data->msg = "网络连接失败，请检查网络后重试。";
        data->confirmText = "重试";
        UIManager::OpenPanel(UIEnums::UIMessagePanel, 1, data);
        scene.PumpLoaded();
        scene.engine.StepFrame(1.0 / 60);  // started and opened
        UIManager::ClosePanel(UIEnums::UIMessagePanel, 1);
        scene.engine.StepFrame(1.0 / 60);  // destroyed
    }
}
BENCHMARK(BM_MessageBoxOpenAndClose)->Unit(benchmark::kMicrosecond);

/// One frame of the toast screen with 20 toasts sliding and fading (one more started per frame).
void BM_ToastFrame(benchmark::State& state) {
    Scene scene;
    UIPopMessagePanel::PopMessage("提示");
    scene.PumpLoaded();
    long frame = 0;
    for (auto _ : state) {
        if (ToastSink::Pending() == 0)
            UIPopMessagePanel::PopMessage("获得体力 ×" + std::to_string(++frame % 10));
        scene.engine.StepFrame(0.15);  // 20 toasts alive at a time (each lives 3 s)
    }
}
BENCHMARK(BM_ToastFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
