/*
 * Checks background music volume, one-shot effects and the saved mute switches of AudioController.
 * Each test builds the audio object as a scene would and then reads the volume of the music source
 * or the list of effects that were started. The boolean given to SetAudio and SetMusic means
 * muted, so true silences.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/SaveStore.h"
#include "framework/services/AudioController.h"
#include "support/GameFixture.h"

namespace {

class AudioControllerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteAsset("Audio/Click.wav", MakeWav(0.05));
        WriteAsset("Audio/Other.wav", MakeWav(0.05));
        WriteAsset("Audio/Bg.wav", MakeWav(0.2));
    }

    // The first scene's audio object: a looping source and the effect entries, set before it wakes.
    AudioController* PlaceController(std::vector<AudioConfig> configs) {
        auto* obj = eng::GameObject::New("Audio");
        // The object stays inactive while it is put together. The controller then wakes only at
        // SetActive(true), when its clip and effect entries are already in place.
        obj->SetActive(false);
        auto* source = obj->AddComponent<eng::AudioSource>();
        source->SetClip(eng::Audio::LoadClipNow("Audio/Bg"));
        source->SetLoop(true);
        auto* controller = obj->AddComponent<AudioController>();
        controller->audioConfigs = std::move(configs);
        obj->SetActive(true);
        return controller;
    }
    AudioConfig Entry(EnAudioType type, const char* clip, float volume) {
        return AudioConfig{type, eng::Audio::LoadClipNow(clip), volume};
    }
};

TEST_F(AudioControllerTest, FirstRunLogsTheFailedLoadAndPlaysMusicAtHalfVolume) {
    auto* audio = PlaceController({});
    // No switches have been saved yet, so loading them fails; the controller reports it and goes
    // on with nothing muted.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Audio Music Setting load failed!"));
    EXPECT_FALSE(audio->IsAudioMute());
    EXPECT_FALSE(audio->IsMusicMute());
    EXPECT_FLOAT_EQ(audio->bgAudioSource->Volume(), 0.5f);
    EXPECT_EQ(AudioController::GetInstance(), audio);
}

TEST_F(AudioControllerTest, MusicVolumeFollowsContextAndMute) {
    auto* audio = PlaceController({});
    audio->SetBGAudioVolumn(Play);
    // Music drops from 0.5 to 0.2 while the context is Play.
    EXPECT_FLOAT_EQ(audio->bgAudioSource->Volume(), 0.2f);
    audio->SetMusic(false);  // applies the normal volume at once
    EXPECT_FLOAT_EQ(audio->bgAudioSource->Volume(), 0.5f);
    audio->SetMusic(true);
    // Muting wins over the context: both volumes become 0.
    for (auto type : {Play, Normal}) {
        audio->SetBGAudioVolumn(type);
        EXPECT_FLOAT_EQ(audio->bgAudioSource->Volume(), 0.0f);
    }
}

TEST_F(AudioControllerTest, FirstEntryOfATypeWinsAndMissingTypesAreSilent) {
    auto* audio = PlaceController({Entry(Click, "Audio/Click", 0.8f), Entry(Click, "Audio/Other", 0.3f)});
    audio->PlayAudio(Click);
    audio->PlayAudio(PoemSelect);
    // Two calls but one sound: Click uses its first entry, at 0.8, and PoemSelect has no entry and
    // starts nothing.
    ASSERT_EQ(null().OneShots().size(), 1u);
    EXPECT_EQ(null().OneShots()[0].address, "Audio/Click");
    EXPECT_FLOAT_EQ(null().OneShots()[0].volume, 0.8f);
}

TEST_F(AudioControllerTest, MutedEffectsStillStartAtVolumeZero) {
    auto* audio = PlaceController({Entry(Click, "Audio/Click", 0.8f)});
    audio->SetAudio(true);
    audio->PlayAudio(Click);
    // A muted effect is still started, so it appears in the list, only with volume 0.
    ASSERT_EQ(null().OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(null().OneShots()[0].volume, 0.0f);
}

TEST_F(AudioControllerTest, SwitchesAreSavedAndRestoredOnTheNextRun) {
    auto* audio = PlaceController({});
    audio->SetAudio(true);
    audio->SetMusic(true);
    // The first controller has to be gone before the second is placed, as in a new run of the
    // game.
    eng::GameObject::Destroy(audio->gameObject());
    Frames(1);
    // Removes the load error of the first run, which would otherwise be found by the check below.
    log.Clear();
    auto* again = PlaceController({});
    EXPECT_FALSE(log.Contains("Audio Music Setting load failed!"));
    EXPECT_TRUE(again->IsAudioMute());
    EXPECT_TRUE(again->IsMusicMute());
    EXPECT_FLOAT_EQ(again->bgAudioSource->Volume(), 0.0f);
}

}  // namespace
