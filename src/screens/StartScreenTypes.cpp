#include "screens/StartScreenTypes.h"

#include "framework/ui/FrameworkComponentTypes.h"
#include "screens/home/UIMainPanel.h"
#include "screens/home/UISettingPanel.h"
#include "screens/start/FpsCounter.h"
#include "screens/start/Starter.h"
#include "screens/start/UILoadingPanel.h"
#include "screens/start/UINewPlayerPanel.h"
#include "screens/start/UIPrivacyPanel.h"

void StartScreenTypes::RegisterAll() {
    auto& r = eng::ComponentRegistry::Get();
    {
        auto b = r.Register<UILoadingPanel>("UILoadingPanel");
        FrameworkComponentTypes::PanelFields(b);
    }
    {
        auto b = r.Register<UIPrivacyPanel>("UIPrivacyPanel");
        FrameworkComponentTypes::PanelFields(b);
    }
    {
        auto b = r.Register<UINewPlayerPanel>("UINewPlayerPanel");
        FrameworkComponentTypes::PanelFields(b);
    }
    {
        auto b = r.Register<UIMainPanel>("UIMainPanel");
        FrameworkComponentTypes::PanelFields(b)
            .Field("colorLife", &UIMainPanel::colorLife)
            .Field("colorPower", &UIMainPanel::colorPower);
    }
    {
        auto b = r.Register<UISettingPanel>("UISettingPanel");
        FrameworkComponentTypes::PanelFields(b)
            .Field("spriteAudioNormal", &UISettingPanel::spriteAudioNormal)
            .Field("spriteAudioMute", &UISettingPanel::spriteAudioMute)
            .Field("spriteMusicNormal", &UISettingPanel::spriteMusicNormal)
            .Field("spriteMusicMute", &UISettingPanel::spriteMusicMute);
    }
    RegisterSceneTypes();
}

void StartScreenTypes::RegisterSceneTypes() {
    auto& r = eng::ComponentRegistry::Get();
    r.Register<Starter>("Starter").Field("fpsObj", &Starter::fpsObj);
    r.Register<FpsCounter>("FpsCounter")
        .Field("mText", &FpsCounter::mText)
        .Field("interval", &FpsCounter::interval);
}
