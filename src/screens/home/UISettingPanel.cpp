/*
 * Runs the settings screen. The switches hand AudioController the opposite of its current mute
 * state and then redraw from what it reports, so the panel keeps no copy of that state. OnOpen
 * writes the version, starts the more-games task without waiting for it and draws the switches,
 * which needs the images taken in OnAfterInitCompos.
 */
#include "screens/home/UISettingPanel.h"

#include "data/config/MoreGameConfigTable.h"
#include "data/config/Utils.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/ExternalApps.h"
#include "engine/ui/Button.h"
#include "framework/core/AppConfig.h"
#include "framework/core/BuildSettings.h"
#include "framework/services/AudioController.h"

void UISettingPanel::OnAfterInitCompos() {
    R_Feedback_CommonButton->onClick.AddListener([this] { SendEmail(); });
    R_Back_Button->onClick.AddListener([this] {
        if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(ClickBack);
        CloseSelf();
    });
    R_SetAudio_Button->onClick.AddListener([this] {
        if (auto* audio = AudioController::GetInstance()) audio->SetAudio(!audio->IsAudioMute());
        UpdateAudioMusicBtn();
    });
    R_SetMusic_Button->onClick.AddListener([this] {
        if (auto* audio = AudioController::GetInstance()) audio->SetMusic(!audio->IsMusicMute());
        UpdateAudioMusicBtn();
    });
    audioBtnImage = R_SetAudio_Button->GetGameObject().GetComponent<eng::Image>();
    musicBtnImage = R_SetMusic_Button->GetGameObject().GetComponent<eng::Image>();
}

void UISettingPanel::OnOpen() {
    const AppConfig* config = AppConfig::Inst();
    // Without a configuration the line is just "V".
    R_Version_Text->text = eng::Log::Format("V{0}", config ? config->VERSION : std::string());
    InitMoreGames().Observe();
    UpdateAudioMusicBtn();
}

void UISettingPanel::UpdateAudioMusicBtn() {
    auto* audio = AudioController::GetInstance();
    // Without an audio controller both switches show their normal look.
    bool audioMute = audio && audio->IsAudioMute();
    bool musicMute = audio && audio->IsMusicMute();
    if (auto* image = audioBtnImage.Get()) image->SetSprite(audioMute ? spriteAudioMute : spriteAudioNormal);
    if (auto* image = musicBtnImage.Get()) image->SetSprite(musicMute ? spriteMusicMute : spriteMusicNormal);
}

void UISettingPanel::SendEmail() {
    eng::ExternalApps::ComposeMail(BuildSettings::Inst().FeedbackMail, Utils::GetLanguage(10051));
}

eng::Task<void> UISettingPanel::InitMoreGames() {
    // The panel can be destroyed while an entry is loading, so the loop checks this reference
    // before it touches a member again.
    eng::Ref<UISettingPanel> self(this);
    auto entries = MoreGameConfigTable::Inst()->GetMoreGames();
    eng::GameObject* section = R_MoreGame.Get();
    if (entries.empty()) {
        if (section) section->SetActive(false);
        co_return;
    }
    if (section) section->SetActive(true);
    for (const auto& entry : entries) {
        if (!self) co_return;
        eng::RectTransform* parent = self->R_MoreGames_RectTransform.Get();
        if (!parent) co_return;
        eng::Ref<eng::GameObject> made;
        try {
            // Entries load one at a time, each finished before the next starts, so they are added
            // in the order of the list.
            made = co_await eng::Assets::InstantiateAsync(entry->address.value_or(""), parent->gameObject());
        } catch (const std::exception& e) {
            // A failed load ends the loop: if the second of three entries throws, the first stays
            // and the third is not tried.
            eng::Log::Error("More games entry {0} cannot be shown: {1}", entry->id, std::string(e.what()));
            co_return;
        }
        eng::GameObject* obj = made.Get();
        if (!obj) continue;
        // A button on the entry's root wins over one among its children; with neither, the entry
        // is shown without a link. The listener gets its own copy of the url because the entries
        // list ends with this task.
        auto* button = obj->GetComponent<eng::Button>();
        if (!button) button = obj->GetComponentInChildren<eng::Button>();
        if (button)
            button->onClick.AddListener([url = entry->url.value_or("")] { eng::ExternalApps::OpenUrl(url); });
    }
}
