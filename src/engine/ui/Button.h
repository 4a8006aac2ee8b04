#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

/// A control that runs onClick when pressed and released over it while active and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override {
        if (!IsActiveAndEnabled() || !IsInteractable()) return;
        onClick.Invoke();
    }
};

}  // namespace eng
