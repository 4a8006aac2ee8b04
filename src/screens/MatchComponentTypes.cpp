/*
 * Makes the match screens and their player rows known to the component registry, tying each class
 * and its listed members to string names. Nothing here prevents a second run;
 * ScreenComponentTypes::RegisterAll() takes care of that.
 */
#include "screens/MatchComponentTypes.h"

#include "engine/ui/ComponentRegistry.h"
#include "framework/ui/FrameworkComponentTypes.h"
#include "screens/match/MatchEndPlayerComp.h"
#include "screens/match/PlayerComp.h"
#include "screens/match/UIMatchEndPanel.h"
#include "screens/match/UIMatchPlayPanel.h"
#include "screens/match/UIReadyPanel.h"

void MatchComponentTypes::RegisterAll() {
    auto& r = eng::ComponentRegistry::Get();
    // The strings are separate from the C++ identifiers, so renaming a member leaves its
    // registered name as it was.
    r.Register<PlayerComp>("PlayerComp")
        .Field("mPlayerName", &PlayerComp::mPlayerName)
        .Field("fillObjArray", &PlayerComp::fillObjArray)
        .Field("normalColor", &PlayerComp::normalColor)
        .Field("rightColor", &PlayerComp::rightColor)
        .Field("wrongColor", &PlayerComp::wrongColor);
    r.Register<MatchEndPlayerComp>("MatchEndPlayerComp")
        .Field("baseInfo", &MatchEndPlayerComp::baseInfo)
        .Field("scoreText", &MatchEndPlayerComp::scoreText)
        .Field("levelText", &MatchEndPlayerComp::levelText)
        .Field("winMonster", &MatchEndPlayerComp::winMonster);
    FrameworkComponentTypes::PanelFields(r.Register<UIReadyPanel>("UIReadyPanel"));
    // PanelFields() returns the registration, which lets the panel's own field be chained after
    // the common ones.
    FrameworkComponentTypes::PanelFields(r.Register<UIMatchPlayPanel>("UIMatchPlayPanel"))
        .Field("playerCompTemplate", &UIMatchPlayPanel::playerCompTemplate);
    FrameworkComponentTypes::PanelFields(r.Register<UIMatchEndPanel>("UIMatchEndPanel"))
        .Field("endPlayerTemplate", &UIMatchEndPanel::endPlayerTemplate);
}
