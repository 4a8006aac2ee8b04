/*
 * Tests the static eng::Audio interface: choosing a backend, loading and caching clips, reporting
 * errors and playing one-shots. LoadClipNow returns a clip or null directly, while LoadClip
 * returns a task that may need frames to finish, which Await supplies. Clips and the cache belong
 * to the backend that was current when they were loaded, so Init makes earlier clips unusable. The
 * null backend's list of one-shots shows what was really played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Resources.h"
#include "support/AudioFixture.h"

namespace {

class AudioTest : public AudioFixture {};

// Runs frames until a task is done (asset reads finish on a worker and complete through the main-thread
// queue).
template <class T>
void Await(eng::Engine& engine, const eng::Task<T>& task) {
    // The cap ends the loop for a task that never completes, so callers check the task's state
    // afterwards. The 1 ms sleep gives the worker time to read, for at least two seconds in total.
    for (int i = 0; i < 2000 && !task.IsDone(); ++i) {
        engine.StepFrame(1.0 / 60.0);
        if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST_F(AudioTest, SelectsTheBackendByName) {
    EXPECT_EQ(eng::Audio::Init("null"), "null");
    EXPECT_NE(eng::Audio::Null(), nullptr);
    // Init returns the name of the backend in use, not the one asked for, so an unknown name gives
    // "null" and a warning.
    EXPECT_EQ(eng::Audio::Init("speakers"), "null");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Unknown sound backend \"speakers\""));
}

TEST_F(AudioTest, FallsBackToNullWithOneWarningWhenNoDeviceOpens) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // SDL looks at the variable when it opens audio, so it is set before Init and removed straight
    // after, before other tests can see it.
    EXPECT_EQ(eng::Audio::Init("sdl"), "null");
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(log.Lines(eng::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Sound is off"));
    // Sound still "works": effects are recorded, nothing crashes.
    WriteAsset("Audio/Tone.wav", MakeWav(0.1));
    eng::Audio::PlayOneShot(eng::Audio::LoadClipNow("Audio/Tone"), 0.5f);
    EXPECT_EQ(null().OneShots().size(), 1u);
}

TEST_F(AudioTest, LoadsEveryShippedClip) {
    // Nothing is written by this test: the clips must already exist where addresses resolve once
    // the extra search roots are cleared.
    eng::Assets::ClearSearchRoots();
    const char* effects[] = {"MessagePanelOpen", "ClickBack", "Click",     "MatchLose", "MatchWin", "PopUp",
                             "RankEnd",          "SoloLose",  "PoemSelect"};
    uintmax_t total = 0;
    for (const char* name : effects) {
        auto clip = eng::Audio::LoadClipNow(std::string("Audio/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Info().sampleRate, 22050) << name;
        EXPECT_EQ(clip->Info().channels, 1) << name;
        EXPECT_GT(clip->Duration(), 0.03) << name;
        EXPECT_LT(clip->Duration(), 3.0) << name;
        total += std::filesystem::file_size(*eng::Assets::Resolve(std::string("Audio/") + name));
    }
    auto music = eng::Audio::LoadClipNow("Audio/BackgroundMusic");
    ASSERT_TRUE(music);
    EXPECT_GE(music->Duration(), 20.0);
    EXPECT_LE(music->Duration(), 30.0);
    total += std::filesystem::file_size(*eng::Assets::Resolve("Audio/BackgroundMusic"));
    // The nine effects and the music together must stay below 1536 * 1024 = 1572864 bytes, so a
    // larger sound can break this limit even if its length is fine.
    EXPECT_LT(total, 1536u * 1024u);
}

TEST_F(AudioTest, CachesClipsByAddress) {
    WriteAsset("Audio/Tone.wav", MakeWav(0.2));
    auto first = eng::Audio::LoadClipNow("Audio/Tone");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Address(), "Audio/Tone");
    // Compares pointers: a second load has to return the very same clip, not an equal one.
    EXPECT_EQ(eng::Audio::LoadClipNow("Audio/Tone"), first);
    EXPECT_EQ(eng::Audio::CachedClip("Audio/Tone"), first);

    auto task = eng::Audio::LoadClip("Audio/Tone");
    ASSERT_TRUE(task.IsDone());  // served from the cache at once
    EXPECT_EQ(task.Result(), first);

    eng::Audio::ClearCache();
    EXPECT_EQ(eng::Audio::CachedClip("Audio/Tone"), nullptr);
    // first still holds the old clip, so a newly loaded one cannot land at the same address and
    // look equal by chance.
    EXPECT_NE(eng::Audio::LoadClipNow("Audio/Tone"), first);
}

TEST_F(AudioTest, LoadsAClipAsynchronously) {
    WriteAsset("Audio/Tone.wav", MakeWav(0.25));
    // Nothing is cached for this address yet, so the task has to go through a file read.
    auto task = eng::Audio::LoadClip("Audio/Tone");
    Await(engine(), task);
    ASSERT_TRUE(task.IsDone());
    auto clip = task.Result();
    // 0.25 s at 22050 Hz would be 5512.5 samples, so the real length can only be near 0.25, and
    // the tolerance covers that.
    EXPECT_NEAR(clip->Duration(), 0.25, 1e-3);
    EXPECT_EQ(eng::Audio::CachedClip("Audio/Tone"), clip);
}

TEST_F(AudioTest, MissingClipIsAClearError) {
    std::string error;
    // The direct load reports a failure through its null result, the error string and the log. The
    // task form carries the same text in an AudioClipError thrown by Result().
    EXPECT_EQ(eng::Audio::LoadClipNow("Audio/Nowhere", &error), nullptr);
    EXPECT_EQ(error, "sound clip not found: Audio/Nowhere");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "sound clip not found: Audio/Nowhere"));

    auto task = eng::Audio::LoadClip("Audio/Nowhere");
    Await(engine(), task);
    ASSERT_TRUE(task.IsFailed());
    try {
        task.Result();
        FAIL() << "no error";
    } catch (const eng::AudioClipError& e) {
        EXPECT_EQ(e.Address(), "Audio/Nowhere");
        EXPECT_STREQ(e.what(), "sound clip not found: Audio/Nowhere");
    }
}

TEST_F(AudioTest, DamagedClipIsAClearErrorAndIsNotCached) {
    // The file starts with RIFF but has JUNK where WAVE belongs. The message joins the address
    // with the reason found in the bytes.
    WriteAsset("Audio/Broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'J', 'U', 'N', 'K'});
    std::string error;
    EXPECT_EQ(eng::Audio::LoadClipNow("Audio/Broken", &error), nullptr);
    EXPECT_EQ(error, "sound clip Audio/Broken cannot be decoded: not a WAVE file");

    auto task = eng::Audio::LoadClip("Audio/Broken");
    Await(engine(), task);
    ASSERT_TRUE(task.IsFailed());
    EXPECT_THROW(task.Result(), eng::AudioClipError);

    // Once the file is mended the same address loads.
    WriteAsset("Audio/Broken.wav", MakeWav(0.1));
    // A failure leaves no entry behind, so this call reads the file again.
    EXPECT_NE(eng::Audio::LoadClipNow("Audio/Broken"), nullptr);
}

TEST_F(AudioTest, OneShotVolumesAreClamped) {
    WriteAsset("Audio/Tone.wav", MakeWav(0.1));
    auto clip = eng::Audio::LoadClipNow("Audio/Tone");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Pairs of asked and played volume: 1.7 is cut to 1 and -0.5 is raised to 0. NaN needs its own
    // rule, as every ordering comparison with it is false and a plain clamp could let it through.
    const std::pair<float, float> cases[] = {{-0.5f, 0.f}, {0.f, 0.f},  {0.3f, 0.3f},
                                             {1.f, 1.f},   {1.7f, 1.f}, {nan, 0.f}};
    for (auto [asked, played] : cases) eng::Audio::PlayOneShot(clip, asked);
    // Silent one-shots are recorded too, so entry i belongs to case i. The size is asserted first
    // because the loop below indexes by it.
    ASSERT_EQ(null().OneShots().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(null().OneShots()[i].address, "Audio/Tone");
        EXPECT_FLOAT_EQ(null().OneShots()[i].volume, cases[i].second) << "asked " << cases[i].first;
    }
    EXPECT_FLOAT_EQ(eng::Audio::ClampVolume(std::numeric_limits<float>::infinity()), 1.f);
}

TEST_F(AudioTest, PlaysNothingForNoClipOrAClipOfAnEarlierBackend) {
    WriteAsset("Audio/Tone.wav", MakeWav(0.1));
    auto old = eng::Audio::LoadClipNow("Audio/Tone");
    eng::Audio::PlayOneShot(nullptr, 1.f);
    // Init replaces the backend even when the name is the same, so old now belongs to one that is
    // no longer current.
    eng::Audio::Init("null");
    EXPECT_FALSE(eng::Audio::IsUsable(old));
    eng::Audio::PlayOneShot(old, 1.f);
    EXPECT_TRUE(null().OneShots().empty());
    EXPECT_EQ(eng::Audio::CachedClip("Audio/Tone"), nullptr);  // the cache belonged to the old backend
}
