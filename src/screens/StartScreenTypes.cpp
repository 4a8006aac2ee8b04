/*
 * Binds the type names used in layouts to C++ classes, and field names to their members, so that
 * the layout loader can create the components and fill them. RegisterAll covers the panels and
 * ends by calling RegisterSceneTypes, so a caller needs just one of the two.
 */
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
    // PanelFields takes the fresh registration and returns it for chaining, so a panel's own
    // fields follow after the call, as with UIMainPanel below.
    FrameworkComponentTypes::PanelFields(r.Register<UILoadingPanel>("UILoadingPanel"));
    FrameworkComponentTypes::PanelFields(r.Register<UIPrivacyPanel>("UIPrivacyPanel"));
    FrameworkComponentTypes::PanelFields(r.Register<UINewPlayerPanel>("UINewPlayerPanel"));
    FrameworkComponentTypes::PanelFields(r.Register<UIMainPanel>("UIMainPanel"))
        .Field("colorLife", &UIMainPanel::colorLife)
        .Field("colorPower", &UIMainPanel::colorPower);
    FrameworkComponentTypes::PanelFields(r.Register<UISettingPanel>("UISettingPanel"))
        .Field("spriteAudioNormal", &UISettingPanel::spriteAudioNormal)
        .Field("spriteAudioMute", &UISettingPanel::spriteAudioMute)
        .Field("spriteMusicNormal", &UISettingPanel::spriteMusicNormal)
        .Field("spriteMusicMute", &UISettingPanel::spriteMusicMute);
    RegisterSceneTypes();
}

void StartScreenTypes::RegisterSceneTypes() {
    auto& r = eng::ComponentRegistry::Get();
    // The string is the name a layout refers to; renaming the member alone does not change it.
    r.Register<Starter>("Starter").Field("fpsObj", &Starter::fpsObj);
    r.Register<FpsCounter>("FpsCounter")
        .Field("mText", &FpsCounter::mText)
        .Field("interval", &FpsCounter::interval);
}
