#pragma once
#include <string>

#include "panels/UIPrivacyPanelBase.h"

/// The consent to the user terms and the privacy policy, asked once per installation; accepting it
/// stores the flag and lets the start-up enter the game.
class UIPrivacyPanel : public UIPrivacyPanelBase {
public:
    /// Preferences key of the consent flag (int 1 once accepted).
    static constexpr const char* KEY = "CORVAIN_LUMAVERSE_PRIVACY";
    /// The user-terms page (a build setting).
    static std::string userTermUrl();
    /// The privacy-policy page (a build setting).
    static std::string privacyUrl();

    /// Whether no consent is stored yet.
    static bool NeedShowPrivacy();
    /// Stores the consent.
    static void WritePrivacy();
    /// Opens the user-terms page in the system browser.
    static void OpenUserTerms();
    /// Opens the privacy-policy page in the system browser.
    static void OpenPrivacy();

protected:
    void OnAfterInitCompos() override;

private:
    void OnConfirm();
};
