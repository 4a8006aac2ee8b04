/*
 * Holds the enabled toggles of a group and switches the others off when one reports that it is on.
 * Toggles register and unregister themselves, and Toggle::Set asks AnyTogglesOn before it accepts
 * a switch-off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace eng {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->IsOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Lifted for the loop, or Set would turn the last toggle straight back on.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto& t : copy)
        if (t) t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
    auto on = ActiveToggles();
    // The first toggle on in registration order stays; with A, B and C on, B and C go off.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Listeners called below may change toggles_, so a copy is walked.
    auto copy = toggles_;
    for (auto& t : copy) {
        if (!t || t.Get() == toggle) continue;
        if (t->IsOn()) {
            // Written directly, because Set would apply the group rule again.
            t->isOn_ = false;
            t->UpdateGraphic();
            t->onStateShown.Invoke(false);
            if (notify) t->onValueChanged.Invoke(false);
        }
    }
}

}  // namespace eng
