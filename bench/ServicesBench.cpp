// Costs of the local services and the fortune store: an analytics event on the main thread, a whole analytics
// session written out, one frame while a rewarded video plays, and opening the fortune store until it is
// built.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "data/config/ConfigLanguage.h"
#include "data/config/GameConfigTables.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/RewardedVideoService.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/UiSystem.h"
#include "framework/services/VeyAD.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "screens/ScreenComponentTypes.h"

namespace {

/// A scratch data folder for the run.
struct DataFolder {
    DataFolder()
        : path(std::filesystem::temp_directory_path() /
               ("poem-bench-services-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        eng::DataDirectory::Set(path);
    }
    ~DataFolder() {
        eng::DataDirectory::Set({});
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

/// The main thread's share of one event: stamping, one JSON line, the buffer (the worker writes it).
void BM_AnalyticsSendEvent(benchmark::State& state) {
    DataFolder data;
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    eng::AnalyticsService service;
    service.Start("bench", "Android");
    service.SetProfile("0123456789abcdef0123456789abcdef");
    for (auto _ : state) service.SendEvent("FortuneGet_3_zh");
    service.End();
}
BENCHMARK(BM_AnalyticsSendEvent);

/// A session of N events started, sent and ended, the file written.
void BM_AnalyticsSession(benchmark::State& state) {
    DataFolder data;
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    eng::AnalyticsService service;
    for (auto _ : state) {
        service.Start("bench", "Android");
        for (int i = 0; i < state.range(0); ++i) service.SendEvent("SoloGameStart_12_zh");
        service.End();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnalyticsSession)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

struct Scene {
    Scene() : engine(std::make_unique<eng::ManualClock>()) {
        eng::Log::SetConsoleEnabled(false);
        eng::Audio::Init("null");
#ifdef POEM_CONTENT_ASSET_DIR
        eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
#endif
        ScreenComponentTypes::RegisterAll();
        eng::UiSystem::Get().SetScreenSize({1080, 1920});
        eng::LayoutLoader::InstantiateNow("Scenes/Main");
    }
    ~Scene() {
        eng::Audio::Shutdown();
    }
    void PumpUntil(const std::function<bool()>& done) {
        while (!done()) {
            engine.StepFrame(1.0 / 60);
            if (!done()) std::this_thread::yield();
        }
    }
    void PumpLoaded() {
        PumpUntil([] {
            for (auto& item : UIManager::Inst()->uiQueue())
                if (!item->uiPanel.Get()) return false;
            return true;
        });
    }
    DataFolder data;
    eng::Engine engine;
};

/// One engine frame while the video plays over the first scene (countdown, progress, lines, card).
void BM_RewardedVideoFrame(benchmark::State& state) {
    eng::RewardedVideoSettings s;
    s.initializeSeconds = 0;
    s.loadSeconds = 0;
    s.videoSeconds = 1e9;
    eng::RewardedVideoService::SetDefaultSettings(s);
    {
        Scene scene;
        VeyAD::Inst();
        for (int i = 0; i < 5; ++i) scene.engine.StepFrame(1.0 / 60);
        VeyAD::Inst()->ShowRewardedAd(nullptr);
        scene.engine.StepFrame(1.0 / 60);
        if (!eng::RewardedVideoService::Get().IsShowing()) state.SkipWithError("no video on screen");
        for (auto _ : state) scene.engine.StepFrame(1.0 / 60);
    }
    eng::RewardedVideoService::SetDefaultSettings(std::nullopt);
}
BENCHMARK(BM_RewardedVideoFrame)->Unit(benchmark::kMicrosecond);

/// Opens the fortune store (layout read, built, four packs copied and filled) and closes it again.
void BM_FortuneStoreOpenAndClose(benchmark::State& state) {
    Scene scene;
    ConfigLanguage::SetOverride("zh");
    auto tables = GameConfigTables::InitTables();
    scene.PumpUntil([&] { return tables.IsDone(); });
    for (auto _ : state) {
        UIManager::OpenPanel(UIEnums::UIFortuneStorePanel, 1);
        scene.PumpLoaded();
        scene.engine.StepFrame(1.0 / 60);  // started and opened
        UIManager::ClosePanel(UIEnums::UIFortuneStorePanel, 1);
        scene.engine.StepFrame(1.0 / 60);
    }
    ConfigLanguage::SetOverride(std::nullopt);
}
BENCHMARK(BM_FortuneStoreOpenAndClose)->Unit(benchmark::kMillisecond);

}  // namespace
