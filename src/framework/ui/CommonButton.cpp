#include "framework/ui/CommonButton.h"

#include "engine/core/Log.h"

void CommonButton::Start() {
    RememberOffsets();
    auto* inner = btn.Get();
    if (!inner) {
        eng::Log::Error("CommonButton {0} has no inner button", GetGameObject().GetName());
        return;
    }
    hooked_ = inner;
    hookId_ = inner->onClick.AddListener([this] { OnBtnClick(); });
}

void CommonButton::OnDestroy() {
    // The inner button may outlive this component (it sits on another object in some layouts).
    if (auto* inner = hooked_.Get()) inner->onClick.RemoveListener(hookId_);
}

void CommonButton::RememberOffsets() {
    auto* clicker = clickerTrans.Get();
    if (haveOffsets_ || !clicker) return;
    offsetMin = clicker->OffsetMin();
    offsetMax = clicker->OffsetMax();
    haveOffsets_ = true;
}

void CommonButton::OnPointerDown(eng::PointerEventData&) {
    RememberOffsets();  // a press in the button's first frame comes before its start
    if (auto* clicker = clickerTrans.Get()) {
        clicker->SetOffsetMin({0, 0});
        clicker->SetOffsetMax({0, 0});
    }
}

void CommonButton::OnPointerUp(eng::PointerEventData&) {
    if (!haveOffsets_) return;
    if (auto* clicker = clickerTrans.Get()) {
        clicker->SetOffsetMin(offsetMin);
        clicker->SetOffsetMax(offsetMax);
    }
}

void CommonButton::OnBtnClick() {
    onClick.Invoke();
}
