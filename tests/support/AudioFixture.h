#pragma once
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/EngineFixture.h"

/// Bytes of a mono 16-bit PCM WAV file holding a quiet tone of the given length.
inline std::vector<uint8_t> MakeWav(double seconds, int rate = 22050) {
    auto frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> b;
    b.reserve(44 + frames * 2);
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    put32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) put16(uint16_t(int16_t(2000 * std::sin(i * 0.1))));
    return b;
}

/// An engine per test with the null sound backend and a scratch asset folder searched before the game's.
class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Audio::Init("null");
        // Outside a test (a benchmark using the fixture) there is no test name.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("poem_audio_" + std::to_string(::getpid()) + "_" + (test ? test->name() : "bench"));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Audio");
        eng::Assets::AddSearchRoot(dir_);
    }
    void TearDown() override {
        eng::Audio::Shutdown();
        eng::Assets::ClearSearchRoots();
        std::filesystem::remove_all(dir_);
        EngineFixture::TearDown();
    }

    /// Writes a file into the scratch asset folder ("Audio/Tone.wav").
    void WriteAsset(const std::string& relative, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir_ / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// What the null backend recorded.
    eng::NullAudioBackend& null() { return *eng::Audio::Null(); }

    std::filesystem::path dir_;
};
