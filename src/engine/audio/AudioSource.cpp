/*
 * Plays one clip through a backend voice that is opened by the first Play that needs it and kept
 * across Stop until the component is destroyed. The voice number is stored with the serial of the
 * backend that issued it, and VoiceId() turns a number from another serial into 0, which the
 * remaining methods treat as holding no voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

void AudioSource::SetVolume(float volume) {
    volume_ = Audio::ClampVolume(volume);
    if (VoiceId() != 0) Audio::Backend().SetVoiceVolume(voice_, volume_);
}

AudioVoiceId AudioSource::VoiceId() const {
    return voiceSerial_ == Audio::Serial() ? voice_ : 0;
}

bool AudioSource::EnsureVoice() {
    if (VoiceId() != 0) return true;
    voice_ = Audio::Backend().OpenVoice();
    voiceSerial_ = Audio::Serial();
    if (voice_ == 0) Log::Warning("No sound voice is free for {0}", GetGameObject().GetName());
    return voice_ != 0;
}

void AudioSource::ReleaseVoice() {
    // After a backend change the old number is only forgotten, since the new backend may have
    // given it to another source.
    if (VoiceId() != 0) Audio::Backend().CloseVoice(voice_);
    voice_ = 0;
}

void AudioSource::Play() {
    // The clip is checked first, so an unusable one does not take up a voice.
    if (!Audio::IsUsable(clip_) || !EnsureVoice()) return;
    Audio::Backend().PlayVoice(voice_, clip_, loop_, volume_);
}

void AudioSource::Stop() {
    if (VoiceId() != 0) Audio::Backend().StopVoice(voice_);
}

bool AudioSource::IsPlaying() const {
    return VoiceId() != 0 && Audio::Backend().IsVoicePlaying(voice_);
}

void AudioSource::Start() {
    started_ = true;
    // A clip already started by an explicit Play is not restarted here.
    if (playOnAwake_ && clip_ && !IsPlaying()) Play();
}

void AudioSource::OnEnable() {
    // The first start is left to Start(), so a clip set right after AddComponent still plays.
    if (started_ && playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

}  // namespace eng
