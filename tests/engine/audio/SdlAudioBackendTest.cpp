/*
 * Runs the audio layer on the SDL mixer with the dummy driver, so no sound hardware is needed.
 * Sounds still take real time there, so tests that need one to finish poll for it instead of
 * stepping frames. The fixture selects the driver through the environment and then opens the
 * backend, and each test works through the shared audio front end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/GameObject.h"
#include "support/AudioFixture.h"

namespace {

// The real mixer on SDL's "dummy" driver, which plays into nothing at the real rate.
class SdlAudioBackendTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL reads the driver variable when audio opens, so it has to be set before this call.
        ASSERT_EQ(eng::Audio::Init("sdl"), "sdl") << "the dummy driver should always open";
    }
    void TearDown() override {
        AudioFixture::TearDown();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    // Gives up after about 10 seconds (1000 sleeps of 10 ms) without reporting it, so callers
    // check the condition again afterwards.
    static void WaitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
};

}  // namespace

TEST_F(SdlAudioBackendTest, OpensOnTheDummyDriver) {
    auto* sdl = dynamic_cast<eng::SdlAudioBackend*>(&eng::Audio::Backend());
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->DriverName(), "dummy");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "SDL mixer on the \"dummy\" driver"));
}

TEST_F(SdlAudioBackendTest, PlaysShippedEffectsEvenMoreThanItHasChannels) {
    auto click = eng::Audio::LoadClipNow("Audio/Click");
    auto chime = eng::Audio::LoadClipNow("Audio/RankEnd");
    ASSERT_TRUE(click && chime);
    EXPECT_NE(click->BackendData(), nullptr);
    // Starts five more effects than there are channels, alternating the two clips so that both are
    // still playing when their owners let go.
    for (int i = 0; i < eng::SdlAudioBackend::kEffectChannels + 5; ++i)
        eng::Audio::PlayOneShot(i % 2 ? click : chime, 0.8f);
    auto* sdl = dynamic_cast<eng::SdlAudioBackend*>(&eng::Audio::Backend());
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->EffectsPlaying(), eng::SdlAudioBackend::kEffectChannels) << "the oldest effects made way";
    // Clips dropped while they play are kept alive by the mixer's channels until those are done with them.
    std::weak_ptr<eng::AudioClip> clickAlive = click, chimeAlive = chime;
    // The cache and the local pointers must both let go; otherwise the weak pointers would stay
    // alive whatever the mixer held.
    eng::Audio::ClearCache();
    click.reset();
    chime.reset();
    EXPECT_FALSE(clickAlive.expired());
    EXPECT_FALSE(chimeAlive.expired());
    WaitUntil([&] { return sdl->EffectsPlaying() == 0; });
    EXPECT_EQ(sdl->EffectsPlaying(), 0) << "every effect played to its end";
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
}

TEST_F(SdlAudioBackendTest, DrivesTheMusicVoice) {
    auto* source = eng::GameObject::New("Music")->AddComponent<eng::AudioSource>();
    source->SetClip(eng::Audio::LoadClipNow("Audio/BackgroundMusic"));
    source->SetLoop(true);
    source->SetVolume(0.5f);
    // No Play() call is made: the source starts by itself within this frame.
    Frames(1);
    ASSERT_TRUE(source->IsPlaying());
    source->SetVolume(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SdlAudioBackendTest, ASinglePassEnds) {
    WriteAsset("Audio/Tone.wav", MakeWav(0.05));
    auto* source = eng::GameObject::New("Blip")->AddComponent<eng::AudioSource>();
    source->SetClip(eng::Audio::LoadClipNow("Audio/Tone"));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    WaitUntil([&] { return !source->IsPlaying(); });
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SdlAudioBackendTest, VoicesRunOutWithAWarning) {
    std::vector<eng::AudioSource*> sources;
    auto clip = eng::Audio::LoadClipNow("Audio/Click");
    // The inclusive bound makes one source too many. With four voices, Voice0 to Voice3 play and
    // Voice4 is refused, so the name in the expected warning depends on kVoiceCount.
    for (int i = 0; i <= eng::SdlAudioBackend::kVoiceCount; ++i) {
        auto* s = eng::GameObject::New("Voice" + std::to_string(i))->AddComponent<eng::AudioSource>();
        s->SetClip(clip);
        // Looping keeps every voice taken, so none comes free before the last source asks.
        s->SetLoop(true);
        sources.push_back(s);
    }
    Frames(1);
    for (int i = 0; i < eng::SdlAudioBackend::kVoiceCount; ++i) EXPECT_TRUE(sources[i]->IsPlaying());
    EXPECT_FALSE(sources.back()->IsPlaying());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "No sound voice is free for Voice4"));
}

TEST_F(SdlAudioBackendTest, UndecodableClipIsAClearError) {
    std::vector<uint8_t> ogg(200, 0x5A);
    // A valid Ogg signature followed by filler: the file looks like Ogg but holds no stream to
    // decode.
    std::memcpy(ogg.data(), "OggS", 4);
    WriteAsset("Audio/Broken.ogg", ogg);
    std::string error;
    EXPECT_EQ(eng::Audio::LoadClipNow("Audio/Broken", &error), nullptr);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // and leaves the decoder's own reason open.
    EXPECT_EQ(error.rfind("sound clip Audio/Broken cannot be decoded: ", 0), 0u) << error;
}
