/*
 * Drives AudioSource on the null backend, which records the state of its voices instead of
 * sounding them. MakeSource prepares a source with a clip, frames let it start, and Voice then
 * shows what reached the backend. Playing time is advanced with RunFor.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "support/AudioFixture.h"

namespace {

class AudioSourceTest : public AudioFixture {
protected:
    // Play-on-awake is left at its default, which is on, so the source starts with the next frame
    // unless a test switches it off first.
    eng::AudioSource* MakeSource(double seconds, bool loop) {
        WriteAsset("Audio/Tone.wav", MakeWav(seconds));
        auto* obj = eng::GameObject::New("Music");
        auto* source = obj->AddComponent<eng::AudioSource>();
        source->SetClip(eng::Audio::LoadClipNow("Audio/Tone"));
        source->SetLoop(loop);
        return source;
    }
    // Returns a copy, so call it again after each change. The source must have an open voice,
    // since the lookup result is dereferenced unchecked.
    eng::NullAudioBackend::VoiceState Voice(eng::AudioSource* s) { return *null().Voice(s->VoiceId()); }
};

}  // namespace

TEST_F(AudioSourceTest, PlaysOnAwakeBeforeTheFirstFrameAndLoops) {
    auto* source = MakeSource(0.5, true);
    source->SetVolume(0.5f);
    EXPECT_FALSE(source->IsPlaying());
    Frames(1);
    ASSERT_TRUE(source->IsPlaying());
    EXPECT_EQ(Voice(source).address, "Audio/Tone");
    EXPECT_TRUE(Voice(source).loop);
    EXPECT_FLOAT_EQ(Voice(source).volume, 0.5f);
    // Two seconds are four passes of the 0.5 s clip, so a source that did not loop would have
    // ended.
    RunFor(2.0);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesWhilePlayingAndIsClamped) {
    auto* source = MakeSource(0.5, true);
    Frames(1);
    // Pairs of asked and applied volume, limited to 0..1: 3 becomes 1 and -1 becomes 0. Volume 0
    // silences the voice without stopping it.
    const std::pair<float, float> cases[] = {{0.2f, 0.2f}, {0.f, 0.f}, {3.f, 1.f}, {-1.f, 0.f}};
    for (auto [asked, applied] : cases) {
        source->SetVolume(asked);
        EXPECT_FLOAT_EQ(source->Volume(), applied);
        EXPECT_FLOAT_EQ(Voice(source).volume, applied);
    }
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopsAndStartsAgain) {
    auto* source = MakeSource(0.5, true);
    Frames(1);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->SetVolume(0.3f);  // a stopped source keeps its volume for the next start
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(Voice(source).volume, 0.3f);
}

TEST_F(AudioSourceTest, ASinglePassEndsAfterTheClip) {
    auto* source = MakeSource(0.5, false);
    // This has to come before the first frame, which would otherwise start the source.
    source->SetPlayOnAwake(false);
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    RunFor(0.6);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsReEnablingResumesDestroyingReleasesTheVoice) {
    auto* source = MakeSource(0.5, true);
    Frames(1);
    // Activity changes act on the voice at once, with no frame in between.
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->GetGameObject().SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(null().OpenVoiceCount(), 1u);
    eng::GameObject::Destroy(source->gameObject());
    // Destruction is completed by a frame, and the voice count is read after it.
    Frames(1);
    EXPECT_EQ(null().OpenVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    auto* source = eng::GameObject::New("Silent")->AddComponent<eng::AudioSource>();
    Frames(1);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // An id of 0 means that no voice was opened.
    EXPECT_EQ(source->VoiceId(), 0);
}
