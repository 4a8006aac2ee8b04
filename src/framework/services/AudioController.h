#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/EnumTable.h"
#include "framework/core/VeySingleton.h"

/// The game's sound effects.
enum EnAudioType {
    MessagePanelOpen = 0,
    ClickBack = 1,
    Click = 2,
    MatchLose = 3,
    MatchWin = 4,
    PopUp = 5,
    RankEnd = 6,
    SoloLose = 7,
    PoemSelect = 8,
};

namespace eng {
ENG_ENUM_TABLE(EnAudioType, {MessagePanelOpen, "MessagePanelOpen"}, {ClickBack, "ClickBack"},
               {Click, "Click"}, {MatchLose, "MatchLose"}, {MatchWin, "MatchWin"}, {PopUp, "PopUp"},
               {RankEnd, "RankEnd"}, {SoloLose, "SoloLose"}, {PoemSelect, "PoemSelect"})
}  // namespace eng

/// Background-music volume by context.
enum EnBGAudioVolumnType { Normal = 0, Play = 1 };

/// One effect as the first scene configures it.
struct AudioConfig {
    EnAudioType audioType = Click;
    std::shared_ptr<eng::AudioClip> audioClip;
    float volumn = 1.0f;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("audioType", r.audioType);
        v("audioClip", r.audioClip);
        v("volumn", r.volumn);
    }
};

/// Plays effects by type and sets the background-music volume; both can be muted and the switches are saved.
/// Placed in the first scene on the object that carries the background-music source.
class AudioController : public VeySingleton<AudioController> {
public:
    /// The scene's effect entries (filled from the layout before the controller wakes).
    std::vector<AudioConfig> audioConfigs;

    bool IsAudioMute() const { return audioValue == 1; }
    bool IsMusicMute() const { return musicValue == 1; }

    /// Plays the effect once at its volume (0 when effects are muted); nothing for an unknown type.
    void PlayAudio(EnAudioType audioType);
    /// 0 when music is muted, else 0.2 while playing and 0.5 otherwise.
    void SetBGAudioVolumn(EnBGAudioVolumnType vtype);
    void SetAudio(bool isMute);
    void SetMusic(bool isMute);

    int audioValue = 0;
    int musicValue = 0;
    /// The background-music source on the controller's object (may be absent).
    eng::Ref<eng::AudioSource> bgAudioSource;

protected:
    void InitOnCreate() override;

private:
    void LoadAudioSetting();
    void SaveAudioSetting();

    std::map<EnAudioType, AudioConfig> dict;
};
