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

// Whether a code point is Unicode white space (ASCII blanks, the no-break, ideographic and other spaces,
// the line and paragraph separators).
bool IsUnicodeSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The text without Unicode white space at both ends.
std::string TrimName(const std::string& text) {
    size_t begin = text.size(), end = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t at = pos;
        if (IsUnicodeSpace(eng::Utf8::Next(text, pos))) continue;
        if (begin == text.size()) begin = at;
        end = pos;
    }
    return begin < end ? text.substr(begin, end - begin) : std::string();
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
    std::string name = TrimName(field->GetText());
    if (name.empty()) return;
    EnterGame(name).Observe();
    PlayClick();
}

eng::Task<void> UINewPlayerPanel::EnterGame(std::string name) {
    eng::Ref<UINewPlayerPanel> self(this);
    ShowLoading(true);
    NetUserInfo userInfo(GameModels::Inst()->playerData->uid(), name, Lang());
    std::optional<NetPutUserResult> reply;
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
