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
    if (auto* feedback = R_Feedback_CommonButton.Get())
        feedback->onClick.AddListener([this] { SendEmail(); });
    if (auto* back = R_Back_Button.Get())
        back->onClick.AddListener([this] {
            if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(ClickBack);
            CloseSelf();
        });
    if (auto* sound = R_SetAudio_Button.Get())
        sound->onClick.AddListener([this] {
            if (auto* audio = AudioController::GetInstance()) audio->SetAudio(!audio->IsAudioMute());
            UpdateAudioMusicBtn();
        });
    if (auto* music = R_SetMusic_Button.Get())
        music->onClick.AddListener([this] {
            if (auto* audio = AudioController::GetInstance()) audio->SetMusic(!audio->IsMusicMute());
            UpdateAudioMusicBtn();
        });
    if (auto* sound = R_SetAudio_Button.Get())
        audioBtnImage = sound->GetGameObject().GetComponent<eng::Image>();
    if (auto* music = R_SetMusic_Button.Get())
        musicBtnImage = music->GetGameObject().GetComponent<eng::Image>();
}

void UISettingPanel::OnOpen() {
    const AppConfig* config = AppConfig::Inst();
    if (auto* version = R_Version_Text.Get())
        version->text = eng::Log::Format("V{0}", config ? config->VERSION : std::string());
    InitMoreGames().Observe();
    UpdateAudioMusicBtn();
}

void UISettingPanel::UpdateAudioMusicBtn() {
    auto* audio = AudioController::GetInstance();
    bool audioMute = audio && audio->IsAudioMute();
    bool musicMute = audio && audio->IsMusicMute();
    if (auto* image = audioBtnImage.Get()) image->SetSprite(audioMute ? spriteAudioMute : spriteAudioNormal);
    if (auto* image = musicBtnImage.Get()) image->SetSprite(musicMute ? spriteMusicMute : spriteMusicNormal);
}

void UISettingPanel::SendEmail() {
    eng::ExternalApps::ComposeMail(BuildSettings::Inst().FeedbackMail, Utils::GetLanguage(10051));
}

eng::Task<void> UISettingPanel::InitMoreGames() {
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
            made = co_await eng::Assets::InstantiateAsync(entry->address.value_or(""), parent->gameObject());
        } catch (const std::exception& e) {
            eng::Log::Error("More games entry {0} cannot be shown: {1}", entry->id, std::string(e.what()));
            co_return;
        }
        eng::GameObject* obj = made.Get();
        if (!obj) continue;
        auto* button = obj->GetComponent<eng::Button>();
        if (!button) button = obj->GetComponentInChildren<eng::Button>();
        if (button)
            button->onClick.AddListener([url = entry->url.value_or("")] { eng::ExternalApps::OpenUrl(url); });
    }
}
