#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace eng {

/// A playback voice that plays one clip at a time, looped or once, at a volume that can change while
/// it plays (the background music). Ids are the backend's; 0 is never a valid id.
using AudioVoiceId = int;

/// The platform half of sound: decodes clips, fires one-shot effects and drives voices. Volumes reach it
/// already clamped to 0..1. Main thread only. Selected by name through eng::Audio ("sdl", "null").
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// The name the backend is selected by.
    virtual std::string_view Name() const = 0;

    /// Decodes a clip's file bytes (already checked by AudioClip::Probe); nothing and an error text on
    /// failure.
    virtual std::shared_ptr<AudioClip> Decode(const std::string& address, const AudioClipInfo& info,
                                              std::span<const uint8_t> bytes, std::string& error) = 0;

    /// Plays a clip once, mixed over everything else, at a volume.
    virtual void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) = 0;

    /// Opens a voice; 0 when no voice is left.
    virtual AudioVoiceId OpenVoice() = 0;
    /// Stops and releases a voice.
    virtual void CloseVoice(AudioVoiceId voice) = 0;
    /// Starts a clip on a voice from its beginning, replacing what it played.
    virtual void PlayVoice(AudioVoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop,
                           float volume) = 0;
    /// Stops a voice; it keeps its volume.
    virtual void StopVoice(AudioVoiceId voice) = 0;
    /// Changes a voice's volume, at once if it is playing.
    virtual void SetVoiceVolume(AudioVoiceId voice, float volume) = 0;
    /// Whether a voice is sounding (a looped clip until stopped, a single pass until its end).
    virtual bool IsVoicePlaying(AudioVoiceId voice) const = 0;
};

}  // namespace eng
