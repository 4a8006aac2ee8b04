/*
 * Fills the dialog from the record it is opened with and routes its three buttons through one
 * routine. The buttons differ only in which callback of that record they name, and the routine
 * looks it up when pressed.
 */
#include "screens/store/UILowPropertyMsgPanel.h"

#include "data/config/ItemConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "engine/core/Log.h"
#include "framework/services/AudioController.h"

void UILowPropertyMsgPanel::OnAfterInitCompos() {
    R_Store_CommonButton->onClick.AddListener([this] { Press(&UILowPropertyMsgPanelData::toStoreCallback); });
    R_GetFree_CommonButton->onClick.AddListener(
        [this] { Press(&UILowPropertyMsgPanelData::getFreeCallback); });
    R_Close_Button->onClick.AddListener([this] { Press(&UILowPropertyMsgPanelData::closeCallback); });
}

void UILowPropertyMsgPanel::OnOpen() {
    uiData = GetData().As<UILowPropertyMsgPanelData>();
    OnRefreshUI();
}

void UILowPropertyMsgPanel::OnRefreshUI() {
    if (!uiData) {
        // Every caller passes a record; without one the dialog still shows its buttons and closes.
        eng::Log::Error("UILowPropertyMsgPanel opened without its data");
        // The empty record keeps the reads below valid, and its unset callbacks make each button
        // simply close the dialog. It stays in uiData, so a later refresh does not log the error
        // again.
        uiData = std::make_shared<UILowPropertyMsgPanelData>();
    }
    R_Msg_Text->SetText(uiData->msg);
    if (auto icon = ItemConfigTable::Inst()->GetIcon(uiData->itemId))
        SpriteLoads::LoadInto(R_PropertyIcon_Image, *icon, iconRequest_);
    int held = GameModels::Inst()->itemsData->GetItemAmount(uiData->itemId);
    R_Remaining_Text->SetText(Utils::FormatLanguage(10011, held));
    if (auto* label = R_Store_CommonButton->mLabel.Get()) label->SetText(Utils::GetLanguage(10012));
    if (auto* label = R_GetFree_CommonButton->mLabel.Get()) label->SetText(Utils::GetLanguage(10013));
}

// Takes a pointer to a member rather than a callback, because the listeners are added without
// reading uiData, which is filled in on opening.
void UILowPropertyMsgPanel::Press(std::function<void()> UILowPropertyMsgPanelData::*action) {
    // Held here: the dialog may be gone once it closed.
    auto data = uiData;
    CloseSelf();
    if (data && (*data).*action) ((*data).*action)();
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(Click);
}
