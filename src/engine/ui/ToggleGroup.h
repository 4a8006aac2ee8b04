#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Toggle;

/// Makes its toggles mutually exclusive: at most one is on, and unless allowSwitchOff one always is.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    /// The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    /// Turns every toggle off (allowed only with allowSwitchOff).
    void SetAllTogglesOff(bool notify = true);
    /// Repairs the state: one toggle on when switching off is not allowed, never more than one.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
