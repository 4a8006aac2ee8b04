#include "screens/store/UILowPropertyMsgPanel.h"

#include "data/config/ItemConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "engine/core/Log.h"
#include "framework/services/AudioController.h"

void UILowPropertyMsgPanel::OnAfterInitCompos() {
    if (auto* b = R_Store_CommonButton.Get())
        b->onClick.AddListener([this] { Press(&UILowPropertyMsgPanelData::toStoreCallback); });
    if (auto* b = R_GetFree_CommonButton.Get())
        b->onClick.AddListener([this] { Press(&UILowPropertyMsgPanelData::getFreeCallback); });
    if (auto* b = R_Close_Button.Get())
        b->onClick.AddListener([this] { Press(&UILowPropertyMsgPanelData::closeCallback); });
}

void UILowPropertyMsgPanel::OnOpen() {
    uiData = GetData().As<UILowPropertyMsgPanelData>();
    OnRefreshUI();
}

void UILowPropertyMsgPanel::OnRefreshUI() {
    if (!uiData) {
        // Every caller passes a record; without one the dialog still shows its buttons and closes.
        eng::Log::Error("UILowPropertyMsgPanel opened without its data");
        uiData = std::make_shared<UILowPropertyMsgPanelData>();
    }
    if (auto* t = R_Msg_Text.Get()) t->SetText(uiData->msg);
    if (auto icon = ItemConfigTable::Inst()->GetIcon(uiData->itemId))
        SpriteLoads::LoadInto(R_PropertyIcon_Image, *icon, iconRequest_);
    int held = GameModels::Inst()->itemsData->GetItemAmount(uiData->itemId);
    if (auto* t = R_Remaining_Text.Get()) t->SetText(eng::Log::Format(Utils::GetLanguage(10011), held));
    if (auto* b = R_Store_CommonButton.Get())
        if (auto* label = b->mLabel.Get()) label->SetText(Utils::GetLanguage(10012));
    if (auto* b = R_GetFree_CommonButton.Get())
        if (auto* label = b->mLabel.Get()) label->SetText(Utils::GetLanguage(10013));
}

void UILowPropertyMsgPanel::Press(std::function<void()> UILowPropertyMsgPanelData::*action) {
    // Held here: the dialog may be gone once it closed.
    auto data = uiData;
    CloseSelf();
    if (data && (*data).*action) ((*data).*action)();
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(Click);
}
