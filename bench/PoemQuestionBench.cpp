// One question as the poem widget builds it: cut the poem, draw the hidden line, choose the choices and
// turn them into texts. On the shipped poems and on a synthetic table of 50,000 poems.
#include <benchmark/benchmark.h>

#include <thread>

#include "data/config/GameConfigTables.h"
#include "data/config/LevelConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "data/model/PoemData.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/SyntheticPoems.h"

namespace {

// Times question building and level draws against tables already in memory. Each benchmark
// silences the log, creates an engine, replaces the asset search roots and loads its tables
// through Await before the timed loop starts. Await steps frames until the load is done, yielding
// between them to let other threads run, and calls Result on a failed task so the error surfaces.
// The two question benchmarks share Questions and differ only in the tables they load.
void Await(eng::Engine& engine, const eng::Task<void>& task) {
    while (!task.IsDone()) {
        engine.StepFrame(1.0 / 60.0);
        if (!task.IsDone()) std::this_thread::yield();
    }
    if (task.IsFailed()) task.Result();
}

void Questions(benchmark::State& state, eng::Engine& engine) {
    PoemData data;
    auto poems = PoemConfigTable::Inst()->GetAllPoem();
    // The fixed seed repeats the same random draws on each run.
    eng::Random::InitState(3);
    size_t i = 0;
    for (auto _ : state) {
        // Walks the table in order and wraps round, so the table must not be empty.
        const auto& poem = poems[i++ % poems.size()];
        auto wrapper = data.GetPoemWrapper(poem->id);
        std::string line;
        int index = 0;
        wrapper->GetRandomLine(line, index);
        // The length is in UTF-16 units, not bytes: five common Chinese characters count 5, while
        // their UTF-8 string has size 15.
        auto choices = data.GetRandomSelection(poem->id, index, PoemWrapper::Utf16Length(line));
        benchmark::DoNotOptimize(choices);
    }
    state.counters["poems"] = static_cast<double>(poems.size());
}

void BM_Question_ShippedPoems(benchmark::State& state) {
    eng::Log::SetEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    eng::Assets::ClearSearchRoots();
    eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
    Await(engine, GameConfigTables::InitTables());
    Questions(state, engine);
    eng::Log::SetEnabled(true);
}
BENCHMARK(BM_Question_ShippedPoems)->Unit(benchmark::kMicrosecond);

void BM_Question_50kPoems(benchmark::State& state) {
    eng::Log::SetEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    eng::Assets::ClearSearchRoots();
    eng::Assets::AddSearchRoot(SyntheticPoemDir(50000));
    Await(engine, PoemConfigTable::Inst()->LoadConfigTable());
    Questions(state, engine);
    eng::Log::SetEnabled(true);
}
BENCHMARK(BM_Question_50kPoems)->Unit(benchmark::kMicrosecond);

void BM_RankLevelDraw_ShippedLevels(benchmark::State& state) {
    eng::Log::SetEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    eng::Assets::ClearSearchRoots();
    eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
    Await(engine, GameConfigTables::InitTables());
    PoemData data;
    int score = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.GetRandomLevels(score, 1));
        // Spreads the draws over 0 to 999,999: 0, 7919, 15838, ... 997794, then 5713 after
        // wrapping.
        score = (score + 7919) % 1000000;
    }
    eng::Log::SetEnabled(true);
}
BENCHMARK(BM_RankLevelDraw_ShippedLevels)->Unit(benchmark::kMicrosecond);

}  // namespace
