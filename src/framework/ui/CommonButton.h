#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/Vec2.h"

/// A button that visibly reacts to a press: while held, its clicker part fills its parent; released, the
/// part goes back to the edges it had when the button started. Clicks of the inner button reach onClick.
/// Placed on the same object as its inner button, so both receive the press.
class CommonButton : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    /// The inner button that detects clicks.
    eng::Ref<eng::Button> btn;
    /// The part that reacts to a press.
    eng::Ref<eng::RectTransform> clickerTrans;
    /// The button's label; screens set its text.
    eng::Ref<eng::Text> mLabel;
    /// The clicker's lower-left and upper-right edge offsets, remembered when started.
    eng::Vec2 offsetMin;
    eng::Vec2 offsetMax;
    /// Runs on every click of the inner button; screens add their handlers here.
    eng::UiEvent<> onClick;

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    /// Runs every handler of onClick.
    void OnBtnClick();
    /// Remembers the clicker's edges once (at start, or at a press that comes before the start).
    void RememberOffsets();

    eng::Ref<eng::Button> hooked_;
    int hookId_ = 0;
    bool haveOffsets_ = false;
};
