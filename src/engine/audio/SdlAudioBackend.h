#pragma once
#include <array>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// Sound through SDL2_mixer: clips decode to mixer chunks (WAV or OGG), effects take any free effect channel
/// (the oldest one when all are busy) and each voice owns one reserved channel. SDL_AUDIODRIVER picks the
/// device driver ("dummy" plays into nothing, for machines without sound).
class SdlAudioBackend : public AudioBackend {
public:
    /// Voices available at once.
    static constexpr int kVoiceCount = 4;
    /// Channels shared by one-shot effects.
    static constexpr int kEffectChannels = 16;

    /// Opens the audio device; nothing and an error text when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return "sdl"; }
    std::shared_ptr<AudioClip> Decode(const std::string& address, const AudioClipInfo& info,
                                      std::span<const uint8_t> bytes, std::string& error) override;
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) override;
    AudioVoiceId OpenVoice() override;
    void CloseVoice(AudioVoiceId voice) override;
    void PlayVoice(AudioVoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop,
                   float volume) override;
    void StopVoice(AudioVoiceId voice) override;
    void SetVoiceVolume(AudioVoiceId voice, float volume) override;
    bool IsVoicePlaying(AudioVoiceId voice) const override;
    /// How many effect channels are playing right now.
    int EffectsPlaying() const;

    /// The device driver SDL chose ("pulseaudio", "alsa", "dummy", ...).
    const std::string& DriverName() const { return driver_; }

private:
    SdlAudioBackend() = default;
    /// The mixer channel of an open voice, or -1.
    int Channel(AudioVoiceId voice) const;

    std::string driver_;
    std::array<bool, kVoiceCount> voiceOpen_{};
    // Clips on the voices, kept alive while their channel may still read them.
    std::array<std::shared_ptr<AudioClip>, kVoiceCount> voiceClips_{};
    std::array<std::shared_ptr<AudioClip>, kEffectChannels> effectClips_{};
};

}  // namespace eng
