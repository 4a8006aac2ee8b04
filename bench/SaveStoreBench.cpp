// Costs of the save store: a whole 1,000-entry map saved (encrypt, write, fsync, rename) and loaded, and the
// one-off key derivation that the first save or load of a run pays.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <filesystem>
#include <map>

#include "engine/platform/SaveStore.h"

namespace {

struct Item {
    int id = 0;
    int watchedAdNum = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Item, id, watchedAdNum)

const eng::SaveSetting kSetting = eng::SaveSetting::Aes("bench-Pass!0016x");

// A private folder under the system temp folder, removed at the end.
struct BenchDir {
    std::filesystem::path path;
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "poemquiz-bench-XXXXXX").string();
        path =
            mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
    }
    ~BenchDir() { std::filesystem::remove_all(path); }
};

std::map<int, Item> MakeMap() {
    std::map<int, Item> map;
    for (int i = 0; i < 1000; ++i) map[1000 + i] = Item{1000 + i, i % 7};
    return map;
}

void BM_SaveMap1000(benchmark::State& state) {
    BenchDir dir;
    eng::SaveStore store(dir.path / "save.store");
    const auto map = MakeMap();
    store.Save("FortuneStoreData", map, kSetting);  // derive the key outside the loop
    for (auto _ : state) {
        if (!store.Save("FortuneStoreData", map, kSetting)) state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(store.Path()));
}
BENCHMARK(BM_SaveMap1000)->Unit(benchmark::kMicrosecond);

void BM_LoadMap1000(benchmark::State& state) {
    BenchDir dir;
    eng::SaveStore store(dir.path / "save.store");
    store.Save("FortuneStoreData", MakeMap(), kSetting);
    for (auto _ : state) {
        auto map = store.Load<std::map<int, Item>>("FortuneStoreData", kSetting);
        if (!map || map->size() != 1000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_LoadMap1000)->Unit(benchmark::kMicrosecond);

// The derivation itself, at the store's rounds: what the first access of a run costs.
void BM_KeyDerivation(benchmark::State& state) {
    const unsigned char salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    unsigned char out[32];
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(kSetting.password.data(), static_cast<int>(kSetting.password.size()), salt,
                          sizeof salt, eng::SaveStore::kDefaultIterations, EVP_sha256(), sizeof out, out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["rounds"] = eng::SaveStore::kDefaultIterations;
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond);

// A typical game save: the three-item inventory, among a handful of other entries.
void BM_SaveSmallValue(benchmark::State& state) {
    BenchDir dir;
    eng::SaveStore store(dir.path / "save.store");
    for (const char* key : {"NetUserInfo", "SoloGameData", "NetRankPlayInfo", "AudioValue", "MusicValue"})
        store.Save(key, 1, kSetting);
    const std::map<int, int> items{{1001, 5}, {1002, 3}, {1003, 2}};
    for (auto _ : state) {
        if (!store.Save("ItemsData", items, kSetting)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveSmallValue)->Unit(benchmark::kMicrosecond);

}  // namespace
