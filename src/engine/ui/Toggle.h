#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class ToggleGroup;

/// An on/off control: a click flips it; its graphic (the check mark) shows exactly when it is on. In a
/// group, turning one on turns the others off, and the last one on cannot be turned off unless the group
/// allows it. onValueChanged runs only when the value really changes.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// The check mark, shown when on.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;
    /// Runs on every change of the value, also a silent one (SetIsOnWithoutNotify, or the group turning
    /// this one off silently): for what shows the state besides the check mark (a tab's label and line).
    UiEvent<bool> onStateShown;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    /// Changes the value without running onValueChanged (the group still turns the others off, silently).
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* GetGroup() const;
    /// Joins a group (nullptr: none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace eng
