// Cost of loading and firing sounds: header checks, decoding the background tune, one-shot effects.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

const std::vector<uint8_t>& MusicBytes() {
    static auto bytes = *eng::Assets::LoadBytesNow("Audio/BackgroundMusic");
    return bytes;
}

void BM_ProbeBackgroundMusic(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(eng::AudioClip::Probe(MusicBytes(), error));
}
BENCHMARK(BM_ProbeBackgroundMusic);

// Decoding the 24 s tune into a mixer chunk on SDL's dummy driver.
void BM_SdlDecodeBackgroundMusic(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (eng::Audio::Init("sdl") != "sdl") {
        state.SkipWithError("no SDL audio");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::Audio::DecodeClip("Audio/BackgroundMusic", MusicBytes()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MusicBytes().size()));
    eng::Audio::Shutdown();
}
BENCHMARK(BM_SdlDecodeBackgroundMusic)->Unit(benchmark::kMillisecond);

// A cached clip fired as an effect on the SDL mixer (dummy driver).
void BM_SdlPlayOneShot(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Audio::Init("sdl");
    eng::Audio::LoadClipNow("Audio/Click");
    // The lookup by address is part of the cost, as the game fires effects by address through the cache.
    for (auto _ : state) eng::Audio::PlayOneShot(eng::Audio::LoadClipNow("Audio/Click"), 0.8f);
    eng::Audio::Shutdown();
}
BENCHMARK(BM_SdlPlayOneShot);

}  // namespace
