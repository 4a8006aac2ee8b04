// Costs of the frame loop, routines and the event bus.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/VeyEventManager.h"

namespace {

struct Idle : eng::Component {
    void Update() override {}
};

struct Sink {
    long hits = 0;
    void OnEvent(int, VeyEventParam*) { ++hits; }
};

// 10,000 events sent and delivered in one frame, spread over 100 ids with one handler each.
void BM_EventBus_10kEvents_100Handlers(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto* bus = VeyEventManager::Inst();
    std::vector<Sink> sinks(100);
    for (int i = 0; i < 100; ++i) bus->RegisterEvent(1000 + i, VeyEventCallback(&sinks[i], &Sink::OnEvent));
    engine.StepFrame(1.0 / 60);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) bus->SendEvent(1000 + i % 100);
        engine.StepFrame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    benchmark::DoNotOptimize(sinks[0].hits);
}
BENCHMARK(BM_EventBus_10kEvents_100Handlers)->Unit(benchmark::kMicrosecond);

// 10,000 events all delivered to the same 100 handlers of one id (a broadcast-heavy frame).
void BM_EventBus_10kEvents_OneIdWith100Handlers(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto* bus = VeyEventManager::Inst();
    std::vector<Sink> sinks(100);
    for (auto& s : sinks) bus->RegisterEvent(2001, VeyEventCallback(&s, &Sink::OnEvent));
    engine.StepFrame(1.0 / 60);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) bus->SendEvent(2001);
        engine.StepFrame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 10000 * 100);
}
BENCHMARK(BM_EventBus_10kEvents_OneIdWith100Handlers)->Unit(benchmark::kMicrosecond);

// One frame of the loop with 1,000 idle components on 1,000 objects.
void BM_Frame_1000IdleComponents(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    for (int i = 0; i < 1000; ++i) eng::GameObject::New("o")->AddComponent<Idle>();
    engine.StepFrame(1.0 / 60);
    for (auto _ : state) engine.StepFrame(1.0 / 60);
}
BENCHMARK(BM_Frame_1000IdleComponents)->Unit(benchmark::kMicrosecond);

eng::Routine OneFrame() {
    co_await eng::WaitFrames{1};
}

eng::Routine EveryFrame(long* steps) {
    for (;;) {
        ++*steps;
        co_await eng::WaitFrames{1};
    }
}

// 1,000 routines started on a component, each resumed once in the next frame and finished.
void BM_Routine_Start1000AndFinishNextFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto* owner = eng::GameObject::New("o")->AddComponent<Idle>();
    engine.StepFrame(1.0 / 60);
    std::vector<decltype(engine.StartRoutine(owner, OneFrame()))> started;
    started.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) started.push_back(engine.StartRoutine(owner, OneFrame()));
        engine.StepFrame(1.0 / 60);
        started.clear();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Routine_Start1000AndFinishNextFrame)->Unit(benchmark::kMicrosecond);

// One frame with 1,000 owned routines that wait one frame at a time (the resume path).
void BM_Routine_Resume1000PerFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    std::vector<decltype(engine.StartRoutine(nullptr, EveryFrame(nullptr)))> started;
    long steps = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* owner = eng::GameObject::New("o")->AddComponent<Idle>();
        started.push_back(engine.StartRoutine(owner, EveryFrame(&steps)));
    }
    engine.StepFrame(1.0 / 60);
    for (auto _ : state) engine.StepFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_Routine_Resume1000PerFrame)->Unit(benchmark::kMicrosecond);

eng::Routine AwaitReply(eng::Task<int> reply, long* sum) {
    *sum += co_await reply;
}

// 1,000 owned routines each awaiting a task that completes in the frame, then resumed in its routines step.
void BM_Routine_Await1000TasksCompletedInTheFrame(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto* owner = eng::GameObject::New("o")->AddComponent<Idle>();
    engine.StepFrame(1.0 / 60);
    long sum = 0;
    std::vector<eng::TaskSource<int>> replies(1000);
    for (auto _ : state) {
        for (auto& r : replies) {
            r = eng::TaskSource<int>();
            engine.StartRoutine(owner, AwaitReply(r.GetTask(), &sum)).Release();
        }
        for (auto& r : replies) r.SetResult(1);
        engine.StepFrame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Routine_Await1000TasksCompletedInTheFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
