/*
 * Keeps a control's pressed flag in step with the pointer and derives its graphic's tint from that
 * flag and the interactable state. The tint is recomputed rather than stored per state, so
 * repeated calls are harmless.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UiSystem::Get().Events().SetSelected(gameObject());
    ApplyTransition();
}

// Not gated by IsInteractable, so a control switched off during a press still releases.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != SelectionTransition::ColorTint) return;
    // Disabled wins over pressed.
    Color c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    float m = colors.colorMultiplier;
    g->tint = Color{c.r * m, c.g * m, c.b * m, c.a * m};
}

}  // namespace eng
