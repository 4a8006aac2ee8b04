#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/EnumTable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace eng {

/// Tints of a control's target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    bool operator==(const ColorBlock&) const = default;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("normal", r.normalColor);
        v("pressed", r.pressedColor);
        v("disabled", r.disabledColor);
        v("multiplier", r.colorMultiplier);
    }
};

/// How a control shows its state.
enum class SelectionTransition { None, ColorTint };
ENG_ENUM_TABLE(SelectionTransition, {SelectionTransition::None, "None"},
               {SelectionTransition::ColorTint, "ColorTint"})

/// Base of the controls: an interactable switch (also gated by canvas groups), a pressed state that
/// follows the pointer, and a colour tint of its target graphic per state.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    /// The graphic tinted by the state (the object's own graphic when left empty).
    Ref<Graphic> targetGraphic;
    SelectionTransition transition = SelectionTransition::ColorTint;
    ColorBlock colors;

    /// Interactable here and allowed by every canvas group above.
    bool IsInteractable() const;
    /// Whether the pointer is holding it down.
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override { ApplyTransition(); }
    void OnDisable() override;
    void LateUpdate() override { ApplyTransition(); }
    /// Sets the target graphic's tint for the current state.
    void ApplyTransition();

    bool pressed_ = false;
};

}  // namespace eng
