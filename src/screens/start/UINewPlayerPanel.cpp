/*
 * Fills the name field on request and turns a confirmed name into a registered player. The
 * registration runs as a coroutine that sends the user record to the back end; an OK reply is
 * saved locally and copied into the player and item models before the starter enters the game and
 * the panel closes. Any other outcome leaves the panel open with a toast, so the player can
 * confirm again.
 */
#include "screens/start/UINewPlayerPanel.h"

#include "data/backend/GameNet.h"
#include "data/config/NickNameConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "engine/core/Ref.h"
#include "engine/core/Utf8.h"
#include "framework/core/AppConfig.h"
#include "framework/services/AudioController.h"
#include "screens/common/UIPopMessagePanel.h"
#include "screens/start/Starter.h"

namespace {

void PlayClick() {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(Click);
}

std::string Lang() {
    const AppConfig* config = AppConfig::Inst();
    return config ? config->Lang : std::string();
}

}  // namespace

void UINewPlayerPanel::OnAfterInitCompos() {
    R_Confirm_CommonButton->onClick.AddListener([this] { OnConfirm(); });
    R_Random_Button->onClick.AddListener([this] {
        SetRandomName();
        PlayClick();
    });
    ShowLoading(false);
}

void UINewPlayerPanel::SetRandomName() {
    R_Name_InputField->SetText(NickNameConfigTable::Inst()->GetRandomName(Lang()));
}

void UINewPlayerPanel::OnConfirm() {
    auto* field = R_Name_InputField.Get();
    if (!field) return;
    std::string name(eng::Utf8::Trim(field->GetText()));
    // A name of nothing but blanks is empty after the trim and is dropped silently.
    if (name.empty()) return;
    EnterGame(name).Observe();
    PlayClick();
}

eng::Task<void> UINewPlayerPanel::EnterGame(std::string name) {
    // Taken before the first suspension: the panel may be gone when a reply arrives, so later uses
    // of it test this reference first.
    eng::Ref<UINewPlayerPanel> self(this);
    ShowLoading(true);
    NetUserInfo userInfo(GameModels::Inst()->playerData->uid(), name, Lang());
    std::optional<NetPutUserResult> reply;
    // Only a missing reply is sent again. A reply that is not OK ends the loop at once and leads
    // to the toast, as do three requests without a reply.
    for (int sent = 0; !reply && sent < kMaxRequests; ++sent)
        reply = co_await GameNet::Inst()->PutUserInfo(userInfo);
    if (reply && reply->IsOk()) {
        userInfo.SaveToLocal();
        GameModels::Inst()->playerData->UpdatePlayerData(name);
        GameModels::Inst()->itemsData->RestoreFromServer(reply->items);
        if (auto* starter = Starter::GetInstance()) starter->EnterGame();
        if (self) self->CloseSelf();
    } else {
        UIPopMessagePanel::PopMessage(Utils::GetLanguage(10046));
    }
    if (self) self->ShowLoading(false);
}

void UINewPlayerPanel::ShowLoading(bool shown) {
    R_Loading->SetActive(shown);
}
