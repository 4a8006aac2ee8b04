#include "framework/ui/ToggleStateHandler.h"

void ToggleStateHandler::Awake() {
    if (auto* toggle = mToggle.Get()) {
        hooked_ = toggle;
        // Every change, also a silent one: a screen that selects a tab without its sound still shows it.
        hookId_ = toggle->onStateShown.AddListener([this](bool) { Refresh(); });
    }
    Refresh();
}

void ToggleStateHandler::OnDestroy() {
    if (auto* toggle = hooked_.Get()) toggle->onStateShown.RemoveListener(hookId_);
}

void ToggleStateHandler::Refresh() {
    auto* toggle = mToggle.Get();
    if (!toggle) return;
    bool on = toggle->IsOn();
    if (auto* text = mText.Get()) text->fontStyle = on ? eng::FontStyle::Bold : eng::FontStyle::Normal;
    if (auto* line = selectedLine.Get()) line->SetActive(on);
}
