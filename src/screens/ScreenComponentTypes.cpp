/*
 * Single entry point that registers the framework's components, two common message panels and then
 * the groups of each screen area.
 */
#include "screens/ScreenComponentTypes.h"

#include "framework/ui/FrameworkComponentTypes.h"
#include "screens/MatchComponentTypes.h"
#include "screens/RankScreenTypes.h"
#include "screens/SoloComponentTypes.h"
#include "screens/StartScreenTypes.h"
#include "screens/common/UIMessagePanel.h"
#include "screens/common/UIPopMessagePanel.h"
#include "screens/store/StoreComponentTypes.h"

void ScreenComponentTypes::RegisterAll() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call returns at once; the group functions have no
    // such check and depend on this one.
    done = true;
    FrameworkComponentTypes::RegisterAll();
    auto& r = eng::ComponentRegistry::Get();
    FrameworkComponentTypes::PanelFields(r.Register<UIMessagePanel>("UIMessagePanel"));
    FrameworkComponentTypes::PanelFields(r.Register<UIPopMessagePanel>("UIPopMessagePanel"));
    RankScreenTypes::RegisterAll();
    StoreComponentTypes::RegisterAll();
    SoloComponentTypes::RegisterAll();
    MatchComponentTypes::RegisterAll();
    StartScreenTypes::RegisterAll();
}
