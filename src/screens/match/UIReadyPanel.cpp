/*
 * Counts down on screen from the time in the panel's data, or from a default data object when none
 * was passed.
 */
#include "screens/match/UIReadyPanel.h"

#include "data/config/Utils.h"
#include "engine/core/Engine.h"

void UIReadyPanel::OnOpen() {
    uiData = GetData().As<UIReadyPanelData>();
    if (!uiData) uiData = std::make_shared<UIReadyPanelData>();
    if (auto* title = R_Title_Text.Get()) title->text = Utils::GetLanguage(uiData->lanId);
    ticker = uiData->time;
    Show();
    routine_ = eng::Engine::Get().StartRoutine(this, CountDown());
}

void UIReadyPanel::Show() {
    if (auto* countdown = R_Countdown_Text.Get()) countdown->text = std::to_string(ticker);
}

eng::Routine UIReadyPanel::CountDown() {
    // From 3 it shows 3, 2, 1 and 0; ticker then becomes -1, which ends the loop without being
    // shown.
    while (ticker >= 0) {
        Show();
        co_await eng::WaitSeconds{1};
        ticker -= 1;
    }
}
