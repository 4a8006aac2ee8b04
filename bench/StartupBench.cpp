// Time from the first scene to the main screen on the local road: a device whose player is already saved
// starts headless against the stand-in on loopback (tables, server information, every local model, the
// energy top-up, the main screen built and open). Beside the wall time it reports the CPU the start takes,
// of the game's thread and of the whole process (the stand-in's answers included), each beside an engine
// started on an empty scene and stepped one frame in the same run.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "data/backend/GameNet.h"
#include "data/backend/NetUserInfo.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/AppConfig.h"
#include "framework/core/NetDataModels.h"
#include "framework/ui/ToastSink.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "screens/ScreenComponentTypes.h"
#include "screens/start/UIPrivacyPanel.h"
#include "server/PoemServer.h"

namespace {

/// A saved player in a data folder of its own, and the stand-in the game asks for the server information.
struct LocalDevice {
    LocalDevice() : folder(std::filesystem::temp_directory_path() / "poemquiz_startup_bench") {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        eng::DataDirectory::Set(folder);
        server = std::make_unique<poemserver::PoemServer>(poemserver::ServerOptions{});
        server->Start();
        GameNet::SetBaseAddressOverride(server->BaseUrl());
        eng::Audio::Init("null");
        ScreenComponentTypes::RegisterAll();
#ifdef POEM_CONTENT_ASSET_DIR
        eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
#endif
        NetUserInfo(eng::Device::UniqueIdentifier(), "李白", "zh").SaveToLocal();
        eng::Preferences::Default().SetInt(UIPrivacyPanel::KEY, 1);
    }
    ~LocalDevice() {
        GameNet::SetBaseAddressOverride(std::nullopt);
        server.reset();
        eng::Audio::Shutdown();
        eng::DataDirectory::Set({});
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<poemserver::PoemServer> server;
};

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// CPU milliseconds of a clock spent on what a call does.
template <class F>
double CpuOf(clockid_t clock, F&& f) {
    double start = CpuMs(clock);
    f();
    return CpuMs(clock) - start;
}

void StartEngine(std::unique_ptr<eng::Engine>& engine) {
    engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    AppConfig::Reset();
    NetDataModels::ResetForTests();
    ToastSink::Clear();
    eng::UiSystem::Get().SetScreenSize({1080, 1920});
    eng::LayoutLoader::Install();
}

bool MainOpen() {
    auto* manager = UIManager::Inst();
    auto* main = manager ? manager->GetPanel(UIEnums::UIMainPanel) : nullptr;
    return main && main->GetGameObject().ActiveInHierarchy();
}

/// One start of the game up to the open main screen.
void BM_StartToMainScreenOnTheLocalRoad(benchmark::State& state) {
    LocalDevice device;
    // The baseline: an engine made on an empty scene and stepped one frame, as many times as the runs below.
    constexpr int kBaselineRuns = 20;
    double baseThread = 0, baseProcess = 0;
    for (int i = 0; i < kBaselineRuns; ++i) {
        double processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        baseThread += CpuOf(CLOCK_THREAD_CPUTIME_ID, [] {
            std::unique_ptr<eng::Engine> engine;
            StartEngine(engine);
            engine->StepFrame(1.0 / 60);
        });
        baseProcess += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    }
    double thread = 0, process = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<eng::Engine> engine;
        StartEngine(engine);
        state.ResumeTiming();
        double processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID), threadStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        eng::LayoutLoader::InstantiateNow("Scenes/Main");
        while (!MainOpen()) {
            engine->StepFrame(1.0 / 60);
            if (!MainOpen()) std::this_thread::yield();
        }
        thread += CpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        process += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        ++runs;
        state.PauseTiming();
        engine.reset();
        eng::Log::SetEnabled(true);
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = thread / static_cast<double>(runs);
    state.counters["cpu_ms_baseline"] = baseThread / kBaselineRuns;
    state.counters["process_cpu_ms"] = process / static_cast<double>(runs);
    state.counters["process_cpu_ms_baseline"] = baseProcess / kBaselineRuns;
}
BENCHMARK(BM_StartToMainScreenOnTheLocalRoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
