#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "panels/UISettingPanelBase.h"

/// The settings: version line, sound-effect and music switches, feedback mail and the maker's other games.
class UISettingPanel : public UISettingPanelBase {
public:
    /// The two looks of each switch (set in the layout).
    eng::SpritePtr spriteAudioNormal;
    eng::SpritePtr spriteAudioMute;
    eng::SpritePtr spriteMusicNormal;
    eng::SpritePtr spriteMusicMute;
    /// The images of the two switch buttons, taken at creation.
    eng::Ref<eng::Image> audioBtnImage;
    eng::Ref<eng::Image> musicBtnImage;

    /// Shows the current mute state on both switches.
    void UpdateAudioMusicBtn();
    /// Builds the more-games section entry after entry.
    eng::Task<void> InitMoreGames();
    /// Opens the feedback mail in the mail program.
    void SendEmail();

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
};
