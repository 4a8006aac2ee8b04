/*
 * Asks for consent and links to the two documents. Starter opens the panel when NeedShowPrivacy
 * finds no stored flag, and OnConfirm stores the flag and returns control to Starter.
 */
#include "screens/start/UIPrivacyPanel.h"

#include "engine/platform/ExternalApps.h"
#include "engine/platform/Preferences.h"
#include "framework/core/BuildSettings.h"
#include "framework/services/AudioController.h"
#include "screens/start/Starter.h"

namespace {

void PlayClick() {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(Click);
}

}  // namespace

std::string UIPrivacyPanel::userTermUrl() {
    return BuildSettings::Inst().UserTermUrl;
}

std::string UIPrivacyPanel::privacyUrl() {
    return BuildSettings::Inst().PrivacyUrl;
}

// Only the key's presence counts, not its value.
bool UIPrivacyPanel::NeedShowPrivacy() {
    return !eng::Preferences::Default().HasKey(KEY);
}

void UIPrivacyPanel::WritePrivacy() {
    eng::Preferences::Default().SetInt(KEY, 1);
}

void UIPrivacyPanel::OpenUserTerms() {
    eng::ExternalApps::OpenUrl(userTermUrl());
}

void UIPrivacyPanel::OpenPrivacy() {
    eng::ExternalApps::OpenUrl(privacyUrl());
}

void UIPrivacyPanel::OnAfterInitCompos() {
    R_Confirm_CommonButton->onClick.AddListener([this] { OnConfirm(); });
    R_UserTerms_Button->onClick.AddListener([] {
        OpenUserTerms();
        PlayClick();
    });
    R_Privacy_Button->onClick.AddListener([] {
        OpenPrivacy();
        PlayClick();
    });
}

void UIPrivacyPanel::OnConfirm() {
    WritePrivacy();
    // The flag is written before this call, so later starts pass the gate. Passing true holds back
    // the update offer for this start.
    if (auto* starter = Starter::GetInstance()) starter->EnterGameAfterPrivacy(true);
    CloseSelf();
    PlayClick();
}
