/*
 * Flips an on/off value and keeps the check mark, the group and both events in step with it.
 * Clicks and setters pass through Set, while a group switching this toggle off writes the value
 * itself.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/ToggleGroup.h"

namespace eng {

ToggleGroup* Toggle::GetGroup() const {
    return group_.Get();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = group_.Get()) old->Unregister(this);
    group_ = group;
    // Joining while inactive only stores the group; OnEnable registers later.
    if (group && IsActiveAndEnabled()) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (auto* g = group_.Get()) g->Register(this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (auto* g = group_.Get()) g->Unregister(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    bool before = isOn_;
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // isOn_ already holds the new value here, so switching off the last toggle on finds none
        // left. It goes back to true, equals before, and no event runs.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    UpdateGraphic();
    if (isOn_ != before) onStateShown.Invoke(isOn_);
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (auto* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace eng
