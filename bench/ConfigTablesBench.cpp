// Loading the configuration tables: the nine shipped files through the start-up loader, and a
// synthetic poem table of 50,000 poems. Reports time per load and the resident-memory cost.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "data/config/GameConfigTables.h"
#include "data/config/PoemConfigTable.h"
#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/SyntheticPoems.h"

namespace {

// Resident set size and its high-water mark, in KiB.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return 0;
}
// Hands freed heap back to the system and resets the high-water mark to the current RSS (Linux), so
// the next reading shows what one load costs rather than what earlier iterations left cached.
void ResetPeak() {
    // A fixed threshold keeps large buffers (the file bytes) in their own mappings, whose release the
    // kernel's high-water mark sees; memory handed back with madvise would slip past it.
    static const bool fixedThreshold = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    (void)fixedThreshold;
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

void RunToCompletion(eng::Engine& engine, const eng::Task<void>& task) {
    while (!task.IsDone()) {
        engine.StepFrame(1.0 / 60.0);
        if (!task.IsDone()) std::this_thread::yield();
    }
    if (task.IsFailed()) task.Result();  // rethrows: a benchmark of a failing load is meaningless
}

void BM_LoadShippedTables(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Assets::ClearSearchRoots();
    eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
    long peakDelta = 0, heldDelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        ResetPeak();
        long before = StatusKb("VmRSS:");
        state.ResumeTiming();

        RunToCompletion(*engine, GameConfigTables::InitTables());

        state.PauseTiming();
        peakDelta = std::max(peakDelta, StatusKb("VmHWM:") - before);
        heldDelta = std::max(heldDelta, StatusKb("VmRSS:") - before);
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_delta_KiB"] = static_cast<double>(peakDelta);
    state.counters["held_rss_delta_KiB"] = static_cast<double>(heldDelta);
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSyntheticPoemTable(benchmark::State& state) {
    const int poems = static_cast<int>(state.range(0));
    eng::Log::SetConsoleEnabled(false);
    auto dir = SyntheticPoemDir(poems);
    eng::Assets::ClearSearchRoots();
    eng::Assets::AddSearchRoot(dir);
    long peakDelta = 0, heldDelta = 0;
    size_t signs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        ResetPeak();
        long before = StatusKb("VmRSS:");
        state.ResumeTiming();

        auto* table = PoemConfigTable::Inst();
        RunToCompletion(*engine, table->LoadConfigTable());

        state.PauseTiming();
        signs = table->lengthOfIdAndLineIndexDict[5].size();
        peakDelta = std::max(peakDelta, StatusKb("VmHWM:") - before);
        heldDelta = std::max(heldDelta, StatusKb("VmRSS:") - before);
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["poems_per_s"] =
        benchmark::Counter(static_cast<double>(poems), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_KiB"] =
        static_cast<double>(std::filesystem::file_size(dir / "ConfigBytes" / "PoemConfig.bytes")) / 1024.0;
    state.counters["peak_rss_delta_KiB"] = static_cast<double>(peakDelta);
    state.counters["held_rss_delta_KiB"] = static_cast<double>(heldDelta);
    state.counters["signs"] = static_cast<double>(signs);
}
BENCHMARK(BM_LoadSyntheticPoemTable)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {
void BM_AssetRoundTrip(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Assets::ClearSearchRoots();
    eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
    auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    for (auto _ : state) {
        auto t = eng::Assets::LoadBytes("ConfigBytes/GameModeConfig");
        while (!t.IsDone()) {
            engine->StepFrame(1.0 / 60.0);
            if (!t.IsDone()) std::this_thread::yield();
        }
        benchmark::DoNotOptimize(t.Result().size());
    }
}
BENCHMARK(BM_AssetRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
