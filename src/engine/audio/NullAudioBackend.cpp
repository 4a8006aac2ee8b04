/*
 * Keeps the records of a sound device without making sound: effects are appended to a list and
 * each open voice has an entry in a map. Nothing updates a voice as time passes; whether a single
 * pass has ended is worked out on request from its start time, its length and the engine's clock.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/core/Engine.h"

namespace eng {
namespace {

double Now() {
    // Without an engine, time stands at 0.
    return Engine::Exists() ? Engine::Get().GetTime().time : 0.0;
}

}  // namespace

std::shared_ptr<AudioClip> NullAudioBackend::Decode(const std::string& address, const AudioClipInfo& info,
                                                    std::span<const uint8_t>, std::string&) {
    return std::make_shared<AudioClip>(address, info, nullptr);
}

void NullAudioBackend::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (clip) oneShots_.push_back({clip->Address(), volume});
}

AudioVoiceId NullAudioBackend::OpenVoice() {
    // Ids count up from 1 and are not handed out again after closing, so 0 can mean no voice and a
    // closed id finds no entry.
    AudioVoiceId id = nextVoice_++;
    voices_[id] = VoiceState{};
    return id;
}

void NullAudioBackend::CloseVoice(AudioVoiceId voice) {
    voices_.erase(voice);
}

void NullAudioBackend::PlayVoice(AudioVoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop,
                                 float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !clip) return;
    // The whole state is replaced, so playing again also restarts the measured time.
    it->second = VoiceState{clip->Address(), loop, volume, true, Now(), clip->Duration()};
}

void NullAudioBackend::StopVoice(AudioVoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
}

void NullAudioBackend::SetVoiceVolume(AudioVoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsVoicePlaying(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.playing) return false;
    const auto& v = it->second;
    // An unknown length counts as playing until stopped. A 2 second clip started at 5 plays until
    // engine time reaches 7.
    return v.loop || v.duration <= 0 || Now() - v.startTime < v.duration;
}

std::optional<NullAudioBackend::VoiceState> NullAudioBackend::Voice(AudioVoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return std::nullopt;
    return it->second;
}

}  // namespace eng
