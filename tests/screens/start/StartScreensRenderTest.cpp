/*
 * Draws the loading, consent and new-player screens offscreen, compares a few sampled pixels with
 * expected colours and saves each picture. Each test goes through ShowAndDraw, which opens a
 * panel, lets it load and renders one frame; the pixel checks that follow read that frame. Colours
 * are compared with a tolerance, so small differences in drawing do not fail a test.
 */
#include <gtest/gtest.h>

#include "screens/start/StartScreenFixture.h"
#include "screens/start/UILoadingPanel.h"
#include "screens/start/UINewPlayerPanel.h"
#include "screens/start/UIPrivacyPanel.h"
#include "support/OffscreenScreenFixture.h"

namespace {

/// The start-up screens drawn offscreen; the pictures go to <build>/test-output/.
class StartScreensRenderTest : public OffscreenScreenFixture<StartScreenFixture> {
protected:
    // A failed ASSERT_TRUE leaves only this helper and the calling test carries on, hence the null
    // check on the panel there.
    void ShowAndDraw(int key, int signature) {
        UIManager::OpenPanel(key, signature);
        ASSERT_TRUE(PumpLoaded());
        RunFor(0.5);
        host_->RenderFrame();
    }
    static constexpr eng::RenderColor kVermilion{0xB5, 0x43, 0x2F, 255};
};

TEST_F(StartScreensRenderTest, LoadingCoverShowsTheTitleOnPaper) {
    ShowAndDraw(UIEnums::UILoadingPanel, 1);
    // Paper in the corner, inside the frame.
    EXPECT_TRUE(Near(Device().PixelAt(100, 900), {0xF1, 0xE7, 0xD2, 255}, 8));
    auto* cover = Panel<UILoadingPanel>(UIEnums::UILoadingPanel);
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(Near(PixelIn(cover->GetGameObject().Find("Seal"), 0.15f, 0.5f), kVermilion, 12));
    Save("loading.png");
}

TEST_F(StartScreensRenderTest, ConsentCardWithItsVermilionConfirm) {
    UIManager::OpenPanel(UIEnums::UILoadingPanel, 1);
    ShowAndDraw(UIEnums::UIPrivacyPanel, 0);
    auto* privacy = Panel<UIPrivacyPanel>(UIEnums::UIPrivacyPanel);
    ASSERT_NE(privacy, nullptr);
    EXPECT_TRUE(Near(PixelIn(privacy->R_Confirm_CommonButton->gameObject(), 0.12f, 0.5f), kVermilion, 12));
    // The paper's red is 0xF1, 241, so this corner must read below 201; undimmed paper would fail.
    EXPECT_LT(Device().PixelAt(4, 4).r, 0xF1 - 40);  // the page behind is dimmed
    Save("privacy.png");
}

TEST_F(StartScreensRenderTest, NamingCardWithFieldRandomAndStart) {
    UIManager::OpenPanel(UIEnums::UILoadingPanel, 1);
    ShowAndDraw(UIEnums::UINewPlayerPanel, 1);
    auto* naming = Panel<UINewPlayerPanel>(UIEnums::UINewPlayerPanel);
    ASSERT_NE(naming, nullptr);
    EXPECT_FALSE(naming->R_Loading->ActiveSelf());
    EXPECT_TRUE(Near(CenterOf(naming->R_Name_InputField->gameObject()), {0xFF, 0xFF, 0xFF, 255}, 10));
    EXPECT_TRUE(Near(PixelIn(naming->R_Confirm_CommonButton->gameObject(), 0.12f, 0.5f), kVermilion, 12));
    Save("new-player.png");
    // Switched on by hand, so this state is drawn without any registration request.
    naming->R_Loading->SetActive(true);
    RunFor(0.5);
    host_->RenderFrame();
    Save("new-player-registering.png");
}

}  // namespace
