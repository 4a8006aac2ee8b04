// One question as the poem widget builds it: cut the poem, draw the hidden line, choose the choices and
// turn them into texts. On the shipped poems and on a synthetic table of 50,000 poems; each iteration is
// a round of 1,000 questions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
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

// The time of one question beside the baseline of four random picks among the poems, in rounds that
// take turns so that the machine's load falls on both alike.
void Questions(benchmark::State& state, eng::Engine& engine) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRound = 1000;
    PoemData data;
    auto poems = PoemConfigTable::Inst()->GetAllPoem();
    const int n = static_cast<int>(poems.size());
    eng::Random::InitState(3);
    size_t i = 0;
    Clock::duration questions{}, picks{};
    int64_t dealt = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int k = 0; k < kRound; ++k) {
            const auto& poem = poems[i++ % poems.size()];
            auto wrapper = data.GetPoemWrapper(poem->id);
            std::string line;
            int index = 0;
            wrapper->GetRandomLine(line, index);
            auto choices = data.GetRandomSelection(poem->id, index, PoemWrapper::Utf16Length(line));
            benchmark::DoNotOptimize(choices);
        }
        auto middle = Clock::now();
        for (int k = 0; k < kRound; ++k) {
            for (int pick = 0; pick < 4; ++pick) benchmark::DoNotOptimize(poems[eng::Random::Range(0, n)]);
        }
        auto end = Clock::now();
        questions += middle - start;
        picks += end - middle;
        dealt += kRound;
    }
    auto us = [&](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / dealt; };
    state.counters["us_per_question"] = us(questions);
    state.counters["us_per_question_baseline"] = us(picks);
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
