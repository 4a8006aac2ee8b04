// Costs of the string cipher, Base64, the shuffles and the typed asset loads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <thread>

#include "engine/assets/Assets.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/crypto/Base64.h"
#include "framework/core/VeyCrypto.h"
#include "framework/core/VeyUtils.h"

namespace {

std::string Text(size_t bytes) {
    std::string s;
    const std::string line = "床前明月光，疑是地上霜。";
    while (s.size() < bytes) s += line;
    s.resize(bytes);
    return s;
}

// Encrypt to Base64 and decrypt back, with the shipped key; bytes per second counts the plain text once.
void BM_VeyCrypto_RoundTrip(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Resources::SetAssetRoot(POEM_ASSET_DIR);
    auto plain = Text(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        auto cipher = VeyCrypto::EncryptToAesBase64(plain);
        benchmark::DoNotOptimize(VeyCrypto::DecryptFromAesBase64(cipher));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VeyCrypto_RoundTrip)->Arg(64)->Arg(4096)->Arg(1 << 20);

void BM_Base64_DecodeEncode(benchmark::State& state) {
    auto coded = eng::Base64::Encode(Text(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        auto bytes = eng::Base64::Decode(coded);
        benchmark::DoNotOptimize(eng::Base64::Encode(*bytes));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Base64_DecodeEncode)->Arg(4096)->Arg(1 << 20);

// The answer choices (4) and a rank level draw (up to a few hundred ids).
void BM_VeyUtils_ShuffleList(benchmark::State& state) {
    std::vector<int> list(static_cast<size_t>(state.range(0)));
    std::iota(list.begin(), list.end(), 0);
    VeyUtils::SeedRandom(1);
    for (auto _ : state) {
        VeyUtils::ShuffleList(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VeyUtils_ShuffleList)->Arg(4)->Arg(300);

// One small text asset loaded by address: worker read, then completion on the main thread.
void BM_Assets_LoadTextAsset(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    auto root = std::filesystem::temp_directory_path() / "poem-bench-assets";
    std::filesystem::create_directories(root / "UI");
    std::ofstream(root / "UI" / "Panel.json") << Text(2048);
    eng::Resources::SetAssetRoot(root);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    for (auto _ : state) {
        auto task = eng::Assets::Load<eng::TextAsset>("UI/Panel");
        while (!task.IsDone()) {
            engine.Queue().Drain();
            std::this_thread::yield();
        }
        benchmark::DoNotOptimize(task.Result()->Text().size());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_Assets_LoadTextAsset)->UseRealTime();

}  // namespace
