/*
 * Checks what AudioClip::Probe reads from the bytes of a sound and which reason it gives on
 * refusal. Good input yields an info value; refused input yields an empty result and fills the
 * error string. Damaged samples are made by cutting a generated WAV short or changing one of its
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "support/AudioFixture.h"

namespace {

std::vector<uint8_t> Bytes(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// The vector is taken by value, so the caller's WAV stays intact; at must be below its size.
std::vector<uint8_t> WithByte(std::vector<uint8_t> b, size_t at, uint8_t value) {
    b[at] = value;
    return b;
}

}  // namespace

TEST(AudioClipProbe, ReadsTheHeaderOfAWav) {
    std::string error;
    auto info = eng::AudioClip::Probe(MakeWav(0.5), error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->format, eng::AudioFormat::Wav);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->channels, 1);
    EXPECT_NEAR(info->duration, 0.5, 1e-3);
}

TEST(AudioClipProbe, AcceptsOggByItsMagic) {
    // The 60 bytes after the magic are zero, so acceptance here says nothing about whether the
    // stream decodes.
    std::vector<uint8_t> ogg(64, 0);
    std::memcpy(ogg.data(), "OggS", 4);
    std::string error;
    auto info = eng::AudioClip::Probe(ogg, error);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, eng::AudioFormat::Ogg);
}

TEST(AudioClipProbe, RefusesDamagedFilesWithAReason) {
    auto wav = MakeWav(0.1);
    std::vector<uint8_t> truncated(wav.begin(), wav.begin() + 100);
    // Twelve bytes hold just RIFF, the size and WAVE, with no chunk after them.
    std::vector<uint8_t> noFormat(wav.begin(), wav.begin() + 12);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"text", Bytes("just some text, not a sound"), "not a WAV or OGG file"},
        {"riff but not wave", WithByte(wav, 8, 'X'), "not a WAVE file"},
        {"sample data cut short", truncated, "WAVE data is truncated"},
        {"header only", noFormat, "WAVE file has no format chunk"},
        {"compressed format", WithByte(wav, 20, 2), "unsupported WAVE format"},
        {"no channels", WithByte(wav, 22, 0), "unsupported WAVE format"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::AudioClip::Probe(c.bytes, error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
}
