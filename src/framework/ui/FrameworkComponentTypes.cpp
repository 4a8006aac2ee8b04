#include "framework/ui/FrameworkComponentTypes.h"

#include "engine/audio/AudioSource.h"
#include "framework/assets/VeyAssetUpdateUI.h"
#include "framework/services/AudioController.h"
#include "framework/services/DisableCameraOnMobile.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/ui/UIManager.h"

void FrameworkComponentTypes::RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = eng::ComponentRegistry::Get();

    r.Register<UIManager>("UIManager").Field("layerConfigs", &UIManager::layerConfigs);
    PanelFields(r.Register<UIPanel>("UIPanel"));
    r.Register<eng::AudioSource>("AudioSource")
        .Property<std::shared_ptr<eng::AudioClip>>(
            "clip", [](const eng::AudioSource& s) { return s.Clip(); },
            [](eng::AudioSource& s, std::shared_ptr<eng::AudioClip> c) { s.SetClip(std::move(c)); })
        .Property<float>(
            "volume", [](const eng::AudioSource& s) { return s.Volume(); },
            [](eng::AudioSource& s, float v) { s.SetVolume(v); })
        .Property<bool>(
            "loop", [](const eng::AudioSource& s) { return s.Loop(); },
            [](eng::AudioSource& s, bool on) { s.SetLoop(on); })
        .Property<bool>(
            "playOnAwake", [](const eng::AudioSource& s) { return s.PlayOnAwake(); },
            [](eng::AudioSource& s, bool on) { s.SetPlayOnAwake(on); });
    r.Register<AudioController>("AudioController").Field("audioConfigs", &AudioController::audioConfigs);
    r.Register<VeyAssetUpdateUI>("VeyAssetUpdateUI")
        .Field("mProgressImage", &VeyAssetUpdateUI::mProgressImage);
    r.Register<DisableCameraOnMobile>("DisableCameraOnMobile");
    FrameworkUiTypes::RegisterAll(r);  // the common controls and lists the screens place (a unit of its own)
}
