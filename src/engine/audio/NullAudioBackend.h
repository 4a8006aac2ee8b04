#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// The silent backend (headless runs, no audio device): plays nothing but records what it was asked to
/// play, so tests can check which effects fired at which volume and what the music voice is doing.
class NullAudioBackend : public AudioBackend {
public:
    /// One effect that was fired.
    struct OneShot {
        std::string address;
        float volume = 0;
    };
    /// What a voice was last told.
    struct VoiceState {
        std::string address;  ///< clip on the voice; empty when none was played
        bool loop = false;
        float volume = 1;
        bool playing = false;
        double startTime = 0;  ///< engine seconds when it was started
        double duration = 0;   ///< the clip's length, 0 when unknown
    };

    std::string_view Name() const override { return "null"; }
    std::shared_ptr<AudioClip> Decode(const std::string& address, const AudioClipInfo& info,
                                      std::span<const uint8_t> bytes, std::string& error) override;
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) override;
    AudioVoiceId OpenVoice() override;
    void CloseVoice(AudioVoiceId voice) override;
    void PlayVoice(AudioVoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop,
                   float volume) override;
    void StopVoice(AudioVoiceId voice) override;
    void SetVoiceVolume(AudioVoiceId voice, float volume) override;
    /// A looped clip plays until stopped; a single pass until its length has passed in engine time.
    bool IsVoicePlaying(AudioVoiceId voice) const override;

    /// Every effect fired since the start or the last ClearRecord, in order.
    const std::vector<OneShot>& OneShots() const { return oneShots_; }
    /// Forgets the fired effects (voices keep their state).
    void ClearRecord() { oneShots_.clear(); }
    /// The state of an open voice, or nothing.
    std::optional<VoiceState> Voice(AudioVoiceId voice) const;
    /// Voices opened and not yet closed.
    size_t OpenVoiceCount() const { return voices_.size(); }

private:
    std::vector<OneShot> oneShots_;
    std::map<AudioVoiceId, VoiceState> voices_;
    AudioVoiceId nextVoice_ = 1;
};

}  // namespace eng
