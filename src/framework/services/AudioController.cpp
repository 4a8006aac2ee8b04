/*
 * Effects are looked up by type in a map built once from the scene's entries, while music is one
 * looping-independent source whose volume is rewritten on demand. Two saved integers, 1 for muted,
 * steer both: effects read theirs at each play, music only when its volume is set.
 */
#include "framework/services/AudioController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "framework/core/NetDataModels.h"

void AudioController::InitOnCreate() {
    bgAudioSource = GetGameObject().GetComponent<eng::AudioSource>();
    // try_emplace keeps the first entry when a type is configured twice.
    for (const auto& entry : audioConfigs) dict.try_emplace(entry.audioType, entry);
    // Must precede the volume call, which reads the loaded music switch.
    LoadAudioSetting();
    SetBGAudioVolumn(Normal);
}

void AudioController::PlayAudio(EnAudioType audioType) {
    auto it = dict.find(audioType);
    if (it == dict.end()) return;
    eng::Audio::PlayOneShot(it->second.audioClip, IsAudioMute() ? 0.0f : it->second.volumn);
}

void AudioController::SetBGAudioVolumn(EnBGAudioVolumnType vtype) {
    auto* source = bgAudioSource.Get();
    if (!source) return;
    if (IsMusicMute())
        source->SetVolume(0.0f);
    else
        source->SetVolume(vtype == Play ? 0.2f : 0.5f);
}

void AudioController::SetAudio(bool isMute) {
    audioValue = isMute ? 1 : 0;
    SaveAudioSetting();
}

void AudioController::SetMusic(bool isMute) {
    musicValue = isMute ? 1 : 0;
    // musicValue is already updated here, so the change is heard at once.
    SetBGAudioVolumn(Normal);
    SaveAudioSetting();
}

void AudioController::LoadAudioSetting() {
    auto& store = eng::SaveStore::Default();
    const auto& setting = NetDataModels::saveSetting();
    auto audio = store.Load<int>("AudioValue", setting);
    auto music = audio ? store.Load<int>("MusicValue", setting) : std::nullopt;
    // One missing value resets both switches to unmuted.
    if (!audio || !music) {
        audioValue = 0;
        musicValue = 0;
        eng::Log::Error("Audio Music Setting load failed!");
        return;
    }
    audioValue = *audio;
    musicValue = *music;
}

void AudioController::SaveAudioSetting() {
    auto& store = eng::SaveStore::Default();
    const auto& setting = NetDataModels::saveSetting();
    if (!store.Save("AudioValue", audioValue, setting) || !store.Save("MusicValue", musicValue, setting))
        eng::Log::Error("Audio And Music Setting save failed!");
}
