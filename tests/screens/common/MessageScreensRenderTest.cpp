#include <gtest/gtest.h>

#include "screens/common/UIMessagePanel.h"
#include "screens/common/UIPopMessagePanel.h"
#include "support/OffscreenScreenFixture.h"

namespace {

/// The message box and a toast drawn offscreen at 540x960 over the first scene.
using MessageScreensRenderTest = OffscreenScreenFixture<>;

TEST_F(MessageScreensRenderTest, MessageBoxShowsItsCardButtonsAndText) {
    auto data = std::make_shared<UIMessagePanelData>();
    data->msg = "发现新版本 1.3，更新后可体验新的诗词关卡。";
    data->confirmText = "立即更新";
    data->cancelText = "稍后";
    UIManager::OpenPanel(UIEnums::UIMessagePanel, 1, data);
    ASSERT_TRUE(PumpLoaded());
    RunFor(0.2);
    host_->RenderFrame();
    auto* box = Panel<UIMessagePanel>(UIEnums::UIMessagePanel);
    ASSERT_NE(box, nullptr);
    // The vermilion confirm face, the paper cancel face, and the dimmed page around the card.
    eng::GameObject* confirmFace = box->R_Confirm_CommonButton->GetGameObject().Find("Face");
    eng::GameObject* cancelFace = box->R_Cancel_CommonButton->GetGameObject().Find("Face");
    eng::RenderColor confirm =
        Device().PixelAt(static_cast<int>(eng::RectTransform::Of(confirmFace)->WorldRect().x + 24),
                         static_cast<int>(960 - eng::RectTransform::Of(confirmFace)->WorldRect().y - 31));
    EXPECT_TRUE(Near(confirm, {0xB5, 0x43, 0x2F, 255}, 12))
        << int(confirm.r) << "," << int(confirm.g) << "," << int(confirm.b);
    EXPECT_TRUE(Near(CenterOf(cancelFace), {0xF6, 0xEE, 0xDC, 255}, 40));
    EXPECT_LT(Device().PixelAt(4, 4).r, 0xE9 - 40);
    Save("message-box.png");
}

TEST_F(MessageScreensRenderTest, ToastRestsInTheUpperPartOfTheScreen) {
    UIPopMessagePanel::PopMessage("恭喜获得 5 点体力");
    ASSERT_TRUE(PumpUntil(engine(), [] { return UIPopMessagePanel::Inst() != nullptr; }));
    RunFor(0.6);
    host_->RenderFrame();
    // The dark ink pill at its resting place, 3/4 of the way up the screen.
    eng::RenderColor pill = Device().PixelAt(270 - 150, 960 / 4);
    EXPECT_TRUE(Near(pill, {0x3A, 0x2E, 0x27, 255}, 30))
        << int(pill.r) << "," << int(pill.g) << "," << int(pill.b);
    Save("toast.png");
}

}  // namespace
