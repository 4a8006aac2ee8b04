#include "screens/StartScreenTypes.h"

#include "framework/ui/FrameworkComponentTypes.h"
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
    r.Register<Starter>("Starter").Field("fpsObj", &Starter::fpsObj);
    r.Register<FpsCounter>("FpsCounter")
        .Field("mText", &FpsCounter::mText)
        .Field("interval", &FpsCounter::interval);
}
