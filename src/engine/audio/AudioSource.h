#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace eng {

/// A sound source on a scene object: one clip on a voice of its own, looped or once, whose volume can be
/// changed while it plays (the background music). With playOnAwake it starts before its first frame and
/// again whenever it is re-enabled. Disabling the component or its object stops it; destroying it releases
/// the voice.
class AudioSource : public Component {
public:
    /// The clip it plays (nothing: Play does nothing).
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    /// Volume 0..1 (clamped); applied at once when playing.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    /// Whether the clip repeats; takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    /// Whether the source starts by itself before its first frame.
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool PlayOnAwake() const { return playOnAwake_; }

    /// Starts the clip from its beginning (restarts it when already playing).
    void Play();
    /// Stops the clip.
    void Stop();
    /// Whether the clip is sounding now.
    bool IsPlaying() const;
    /// The backend voice in use, 0 when none is held (tests read the null backend's record with it).
    AudioVoiceId VoiceId() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Opens a voice on the current backend when none is held (or the backend changed).
    bool EnsureVoice();
    void ReleaseVoice();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    AudioVoiceId voice_ = 0;
    int voiceSerial_ = 0;  // the backend opening the voice belongs to
    bool started_ = false;
};

}  // namespace eng
