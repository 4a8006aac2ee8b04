// Frame costs of the game's six main screens at 540x960, each beside the empty scene (clear and present
// of the same device size) measured in the same run: update and layout on the null device, the whole frame
// drawn offscreen (every frame drawn afresh), and the main screen standing still as the game loop runs it
// (CPU of the whole process per frame). The screens are built by the test fixtures the render tests use:
// the shipped tables, the player's models and the stand-in on loopback where a screen needs it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>

#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderHost.h"
#include "game/MatchGame.h"
#include "game/RankGame.h"
#include "game/SoloGame.h"
#include "screens/home/UIMainPanel.h"
#include "screens/leaderboard/UIRankPanel.h"
#include "screens/match/MatchFixture.h"
#include "screens/match/UIMatchPlayPanel.h"
#include "screens/rank/UIRankPlayPanel.h"
#include "screens/start/StartScreenFixture.h"
#include "screens/store/StoreScreenFixture.h"
#include "screens/store/UIFortuneStorePanel.h"
#include "support/QuestionFixture.h"
#include "support/RankScreenFixture.h"

namespace {

constexpr eng::RenderColor kClear{0xE9, 0xDF, 0xC8, 255};
constexpr int kFrames = 240;  // four seconds of play: no screen's clock runs out meanwhile

// Every frame drawn afresh, whether or not anything changed.
void Redraw(eng::RenderDevice& device) {
    device.Invalidate();
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Milliseconds of this thread's CPU per empty frame (clear and present) of an offscreen device.
double EmptySceneMs() {
    std::string error;
    auto device = eng::OffscreenRenderDevice::Create(540, 960, error);
    if (!device) return 0;
    constexpr int n = 200;
    double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < n; ++i) {
        Redraw(*device);
        device->BeginFrame(kClear);
        device->EndFrame();
    }
    return (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start) * 1000 / n;
}

/// A test fixture run outside a test: set up, a screen opened, frames, torn down.
template <class Fixture>
struct Screen : Fixture {
    void TestBody() override {}
    bool Start(const char* device) {
        Fixture::SetUp();
        if (::testing::Test::HasFatalFailure()) return false;
        eng::RenderHostOptions options;
        options.device = device;
        options.clearColor = kClear;
        std::string error;
        host = eng::RenderHost::Create(options, error);
        return host != nullptr;
    }
    void Stop() {
        host.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<eng::RenderHost> host;
    using Fixture::engine;
    using Fixture::Frames;
    using Fixture::RunFor;
};

struct MainScreen : Screen<StartScreenFixture> {
    bool Show() {
        GameModels::Inst()->playerData->UpdatePlayerData("李白");
        GameModels::Inst()->itemsData->itemDict = {
            {ItemId::POWER, 30}, {ItemId::REFRESH, 3}, {ItemId::LIFE, 3}};
        UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
        if (!PumpLoaded()) return false;
        RunFor(0.5);
        return Panel<UIMainPanel>(UIEnums::UIMainPanel) != nullptr;
    }
};

struct SoloScreen : Screen<QuestionFixture> {
    bool Show() {
        UIManager::OpenPanel(UIEnums::UISoloLevelPanel, 1);
        if (!PumpLoaded()) return false;
        Frames(3);
        SoloGame::ToSpecificLevel(1);
        if (!PumpLoaded()) return false;
        RunFor(0.5);
        return SoloGame::Inst() != nullptr;
    }
};

struct RankScreen : Screen<RankScreenFixture> {
    bool Show() {
        items().IncreaseItem(ItemId::REFRESH, 3);
        RankGame::_EnterGame();
        if (!Until([&] { return Panel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel) != nullptr; })) return false;
        RunFor(1);
        return true;
    }
};

struct LeaderboardScreen : Screen<RankScreenFixture> {
    bool Show() {
        for (int i = 0; i < 100; ++i)
            Listed(1, "u" + std::to_string(i) + "_诗友" + std::to_string(i), 60000 - i * 500);
        UIManager::OpenPanel(UIEnums::UIRankPanel, 1, std::make_shared<UIRankPanelData>());
        if (!Until([&] {
                auto* p = Panel<UIRankPanel>(UIEnums::UIRankPanel);
                return p && p->R_Ctrl_RankPlayDataList->GetGameObject().ActiveSelf();
            }))
            return false;
        RunFor(0.5);
        return true;
    }
};

struct MatchScreen : Screen<MatchFixture> {
    bool Show() {
        poemserver::MatchSettings settings;
        settings.robotAfterSeconds = 0.2;
        settings.robotDelayScale = 20;  // the robot thinks long: the question stays on screen
        StartServer(settings);
        if (::testing::Test::HasFatalFailure()) return false;
        MatchGame::BeginGame();
        if (!PumpLoaded()) return false;
        auto onQuestion = [] {
            MatchGame* game = MatchGame::Inst();
            auto* play = UIManager::Inst()->GetPanel(UIEnums::UIMatchPlayPanel);
            return game && play && game->levelIndex == 0 && !static_cast<UIMatchPlayPanel*>(play)->poemEnd;
        };
        if (!PumpReal(onQuestion, 20)) return false;
        RunFor(0.5);
        return true;
    }
};

struct StoreScreen : Screen<StoreScreenFixture> {
    bool Show() {
        models->itemsData->IncreaseItem(ItemId::POWER, 15);
        models->itemsData->IncreaseItem(ItemId::REFRESH, 3);
        models->fortuneStoreData->OnAdComplete(1);
        models->fortuneStoreData->OnAdComplete(3);
        auto* store = this->template Open<UIFortuneStorePanel>(UIEnums::UIFortuneStorePanel);
        if (!store || !PumpSprites(PackIcons(store->storeAdItemList))) return false;
        RunFor(0.4);
        return true;
    }
};

enum class Mode { Null, Offscreen, Still };

template <class S>
void ScreenFrame(benchmark::State& state, Mode mode) {
    double empty = EmptySceneMs();
    S screen;
    if (!screen.Start(mode == Mode::Null ? "null" : "offscreen") || !screen.Show()) {
        state.SkipWithError("the screen did not open");
        screen.Stop();
        return;
    }
    eng::Engine& engine = screen.engine();
    engine.StepFrames(3, 1.0 / 60);  // text runs and shapes made
    clockid_t clock = mode == Mode::Still ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID;
    double cpu = 0;
    long frames = 0;
    for (auto _ : state) {
        double start = CpuSeconds(clock);
        if (mode == Mode::Offscreen) Redraw(screen.host->Device());
        engine.StepFrame(1.0 / 60);
        cpu += CpuSeconds(clock) - start;
        ++frames;
    }
    std::string figure = mode == Mode::Still ? "process_cpu_ms_per_frame" : "cpu_ms_per_frame";
    state.counters[figure] = cpu * 1000 / static_cast<double>(frames);
    state.counters[figure + "_baseline"] = empty;
    screen.Stop();
}

#define SCREEN_BENCH(Name, Type)                                                                  \
    void BM_##Name##_UpdateLayout_Null(benchmark::State& state) {                                 \
        ScreenFrame<Type>(state, Mode::Null);                                                     \
    }                                                                                             \
    BENCHMARK(BM_##Name##_UpdateLayout_Null)->Unit(benchmark::kMicrosecond)->Iterations(kFrames); \
    void BM_##Name##_Offscreen540x960(benchmark::State& state) {                                  \
        ScreenFrame<Type>(state, Mode::Offscreen);                                                \
    }                                                                                             \
    BENCHMARK(BM_##Name##_Offscreen540x960)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

SCREEN_BENCH(Main, MainScreen)
SCREEN_BENCH(Solo, SoloScreen)
SCREEN_BENCH(Rank, RankScreen)
SCREEN_BENCH(Match, MatchScreen)
SCREEN_BENCH(Leaderboard100, LeaderboardScreen)
SCREEN_BENCH(Store, StoreScreen)

// The main screen standing still as the game loop runs it: CPU of the whole process per frame.
void BM_Main_StandingStill_Offscreen540x960(benchmark::State& state) {
    ScreenFrame<MainScreen>(state, Mode::Still);
}
BENCHMARK(BM_Main_StandingStill_Offscreen540x960)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The empty scene alone: clear and present.
void BM_EmptyScene_Offscreen540x960(benchmark::State& state) {
    std::string error;
    auto device = eng::OffscreenRenderDevice::Create(540, 960, error);
    for (auto _ : state) {
        Redraw(*device);
        device->BeginFrame(kClear);
        device->EndFrame();
    }
}
BENCHMARK(BM_EmptyScene_Offscreen540x960)->Unit(benchmark::kMicrosecond);

}  // namespace
