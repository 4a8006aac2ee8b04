// Requests per second of a GET and a PUT through the game's REST client against the stand-in on
// loopback (keep-alive off, as the game runs it: one connection per request).
#include <benchmark/benchmark.h>

#include <memory>

#include "data/backend/GameNet.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "server/PoemServer.h"

namespace {

// Times requests that go through the client, the engine's frame loop and an in-process server. One
// Rig, built on first use and shared by the benchmarks, starts the server before pointing the
// client at its address, then stores a user record so that setup stays outside the timed loops.
// Calls return tasks, and Wait steps frames of zero length until the task is done, so frame
// stepping is part of each measured time.
struct Rig {
    Rig() {
        eng::Log::SetEnabled(false);
        server.Start();
        GameNet::SetBaseAddressOverride(server.BaseUrl());
        GameNet::SetUidSource([] { return std::string("bench-1"); });
        GameNet::SetLangSource([] { return std::string("zh"); });
        Wait(GameNet::Inst()->PutUserInfo(NetUserInfo("bench-1", "测试", "zh")));
    }
    ~Rig() {
        GameNet::SetBaseAddressOverride(std::nullopt);
        eng::Log::SetEnabled(true);
    }
    template <class T>
    T Wait(const eng::Task<T>& task) {
        while (!task.IsDone()) engine.StepFrame(0);
        return task.Result();
    }
    // Declared before the server, so it is built first and destroyed last.
    eng::Engine engine{std::make_unique<eng::ManualClock>()};
    poemserver::PoemServer server{poemserver::ServerOptions{}};
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void BM_GetItemsInfo(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state) {
        auto reply = rig.Wait(GameNet::Inst()->GetItemsInfo());
        if (!reply) state.SkipWithError("request failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetItemsInfo)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PutItemsInfo(benchmark::State& state) {
    Rig& rig = TheRig();
    int n = 0;
    for (auto _ : state) {
        // The value runs 1, 2, ... 99, 0, 1, so consecutive PUTs differ.
        auto reply = rig.Wait(GameNet::Inst()->PutItemsInfo(NetItemsInfo("bench-1", ++n % 100, 3, 3)));
        if (!reply) state.SkipWithError("request failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PutItemsInfo)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// Eight requests in flight at once, as overlapping game calls would be.
void BM_GetItemsInfoEightInFlight(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state) {
        std::vector<eng::Task<std::optional<NetItemsInfo>>> tasks;
        // All eight start before the first Wait, whose frames can advance the others too.
        for (int i = 0; i < 8; ++i) tasks.push_back(GameNet::Inst()->GetItemsInfo());
        for (auto& t : tasks)
            if (!rig.Wait(t)) state.SkipWithError("request failed");
    }
    // 250 iterations of 8 make 2,000 requests, as in the single-request benchmarks.
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_GetItemsInfoEightInFlight)->Iterations(250)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
