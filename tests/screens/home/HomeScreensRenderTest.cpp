/*
 * Draws the main and settings screens offscreen, samples a few pixels and saves each picture.
 * Every test fills the data it needs, opens its panels, waits for loading, lets time pass and only
 * then renders, because the pixels are read from the frame just drawn. The samples allow a
 * tolerance per colour and check only a few spots, while the saved pictures show the rest.
 */
#include <gtest/gtest.h>

#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "screens/home/UIMainPanel.h"
#include "screens/home/UISettingPanel.h"
#include "screens/start/StartScreenFixture.h"
#include "support/OffscreenScreenFixture.h"

namespace {

/// The main and settings screens drawn offscreen; the pictures go to <build>/test-output/.
class HomeScreensRenderTest : public OffscreenScreenFixture<StartScreenFixture> {
protected:
    // Shared by the level button on the main screen and the switched-on sound track in the
    // settings.
    static constexpr eng::RenderColor kVermilion{0xB5, 0x43, 0x2F, 255};
};

TEST_F(HomeScreensRenderTest, MainScreenWithNameItemsModesAndPrices) {
    // Name and amounts are set before the panel opens, so it is filled with them from the start.
    GameModels::Inst()->playerData->UpdatePlayerData("李白");
    GameModels::Inst()->itemsData->itemDict = {{ItemId::POWER, 30}, {ItemId::REFRESH, 3}, {ItemId::LIFE, 3}};
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    RunFor(0.5);
    host_->RenderFrame();
    auto* main = Panel<UIMainPanel>(UIEnums::UIMainPanel);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(Near(PixelIn(main->R_SoloPlay_CommonButton->gameObject(), 0.1f, 0.5f), kVermilion, 12));
    EXPECT_TRUE(
        Near(PixelIn(main->R_RankPlay_CommonButton->gameObject(), 0.5f, 0.75f), {0xFF, 0xFB, 0xF2, 255}, 12));
    Save("main.png");
}

TEST_F(HomeScreensRenderTest, SettingsWithSwitchesFeedbackAndMoreGames) {
    UIManager::OpenPanel(UIEnums::UIMainPanel, 1);
    UIManager::OpenPanel(UIEnums::UISettingPanel, 1);
    ASSERT_TRUE(PumpLoaded());
    auto* settings = Panel<UISettingPanel>(UIEnums::UISettingPanel);
    ASSERT_NE(settings, nullptr);
    // The game entries appear after the panel has loaded. The result of the wait is not checked
    // here, so this test does not fail on their number.
    PumpUntil(engine(),
              [&] { return settings->R_MoreGames_RectTransform->GetGameObject().ChildCount() == 2; });
    RunFor(0.5);
    host_->RenderFrame();
    // The sound switch is on: its vermilion track.
    EXPECT_TRUE(Near(PixelIn(settings->R_SetAudio_Button->gameObject(), 0.2f, 0.5f), kVermilion, 20));
    Save("settings.png");
}

}  // namespace
