#include "screens/common/UIMessagePanel.h"

#include "engine/ui/RectTransform.h"
#include "framework/core/AppConfig.h"
#include "framework/services/AudioController.h"

namespace {

void PlaySound(EnAudioType type) {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(type);
}

// Shows a button with its label, or hides it when the label is empty.
void ShowButton(CommonButton* button, const std::string& label) {
    if (label.empty()) {
        button->GetGameObject().SetActive(false);
        return;
    }
    button->GetGameObject().SetActive(true);
    if (auto* text = button->mLabel.Get()) text->text = label;
}

}  // namespace

void UIMessagePanel::OnAfterInitCompos() {
    R_Confirm_CommonButton->onClick.AddListener([this] { OnConfirm(); });
    R_Cancel_CommonButton->onClick.AddListener([this] { OnCancel(); });
}

void UIMessagePanel::OnOpen() {
    PlaySound(MessagePanelOpen);
    uiData = GetData().As<UIMessagePanelData>();
    OnRefreshUI();
}

void UIMessagePanel::OnRefreshUI() {
    if (!uiData) {
        // Opened without a record: an empty box that can still be dismissed.
        auto fallback = std::make_shared<UIMessagePanelData>();
        const AppConfig* config = AppConfig::Inst();
        fallback->confirmText = !config || config->IsChinese() ? "确定" : "OK";
        uiData = fallback;
    }
    R_Msg_Text->text = uiData->msg;
    ShowButton(R_Cancel_CommonButton.Get(), uiData->cancelText);
    ShowButton(R_Confirm_CommonButton.Get(), uiData->confirmText);
    ArrangeButtons();
}

void UIMessagePanel::ArrangeButtons() {
    CommonButton* buttons[] = {R_Cancel_CommonButton.Get(), R_Confirm_CommonButton.Get()};
    int shown = 0;
    for (auto* b : buttons) shown += b->GetGameObject().ActiveSelf();
    float x = shown == 2 ? -kButtonSpacing / 2 : 0;
    for (auto* b : buttons) {
        if (!b->GetGameObject().ActiveSelf()) continue;
        if (auto* rt = eng::RectTransform::Of(b->gameObject())) rt->anchoredPosition.x = x;
        x += kButtonSpacing;
    }
}

void UIMessagePanel::OnConfirm() {
    Press(uiData ? uiData->confirmCallback : nullptr);
}
void UIMessagePanel::OnCancel() {
    Press(uiData ? uiData->cancelCallback : nullptr);
}

void UIMessagePanel::Press(const std::function<void()>& action) {
    // Hold the record: the action may open the box again with another one.
    auto keep = uiData;
    if (action) action();
    // An action that showed a new message in this same box keeps the box open for it.
    if (IsAlive() && uiData == keep) CloseSelf();
    PlaySound(Click);
}
