/*
 * Moves queued texts from ToastSink onto the screen. PopMessage just hands its text to the sink;
 * Update takes at most one per frame and starts a routine that animates its own copy of the
 * template item, so several toasts can overlap.
 */
#include "screens/common/UIPopMessagePanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "framework/services/AudioController.h"
#include "framework/ui/ToastSink.h"

void UIPopMessagePanel::PopMessage(const std::string& msg) {
    ToastSink::Pop(msg);
}

UIPopMessagePanel* UIPopMessagePanel::Inst() {
    return dynamic_cast<UIPopMessagePanel*>(ToastSink::Screen());
}

void UIPopMessagePanel::OnAfterInitCompos() {
    ToastSink::SetScreen(this);
    // This item is the template that ShowToast copies, so it stays hidden and each copy is
    // switched on separately.
    R_PopMsgItem->SetActive(false);
}

void UIPopMessagePanel::Update() {
    std::string msg;
    if (ToastSink::TakeOne(msg)) eng::Engine::Get().StartRoutine(this, ShowToast(std::move(msg))).Release();
}

eng::Routine UIPopMessagePanel::ShowToast(std::string msg) {
    eng::GameObject* item = R_PopMsgItem.Get();
    eng::Ref<eng::GameObject> copy(eng::LayoutLoader::Copy(item, item->GetParent()));
    copy->SetActive(true);
    if (auto* text = copy->GetComponentInChildren<eng::Text>(true)) text->text = msg;
    if (auto* rt = eng::RectTransform::Of(copy.Get())) {
        rt->anchoredPosition = {0, kStartY};
        eng::Tween::AnchorPos(rt, {0, 0}, kMoveSeconds).SetEase(eng::Ease::OutQuad);
    }
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(PopUp);
    co_await eng::WaitSeconds{kHoldSeconds};
    // The copy may have been destroyed during the wait; the Ref shows that, where a raw pointer
    // would dangle.
    if (!copy) co_return;
    if (auto* group = copy->GetComponent<eng::CanvasGroup>()) eng::Tween::Fade(group, 0, kFadeSeconds);
    // Counted from the start of the fade: 1 second fading, 1 second invisible, then the copy is
    // destroyed, about 3 seconds after it appeared.
    co_await eng::WaitSeconds{kDestroyAfterFadeStart};
    if (auto* obj = copy.Get()) eng::GameObject::Destroy(obj);
}
