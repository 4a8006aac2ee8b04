#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/RectTransform.h"
#include "screens/common/UIMessagePanel.h"
#include "screens/common/UIPopMessagePanel.h"
#include "support/ScreenFixture.h"

namespace {

/// The message box and a toast drawn offscreen at 540x960 over the first scene; the pictures go to
/// <build>/test-output/.
class MessageScreensRenderTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        eng::RenderHostOptions options;
        options.device = "offscreen";
        options.clearColor = {0xE9, 0xDF, 0xC8, 255};
        std::string error;
        host_ = eng::RenderHost::Create(options, error);
        ASSERT_TRUE(host_) << error;
    }
    void TearDown() override {
        host_.reset();
        ScreenFixture::TearDown();
    }
    eng::OffscreenRenderDevice& Device() { return static_cast<eng::OffscreenRenderDevice&>(host_->Device()); }
    /// The pixel at the centre of an object (output pixels, half the 1080x1920 reference).
    eng::RenderColor CenterOf(eng::GameObject* obj) {
        eng::Rect w = eng::RectTransform::Of(obj)->WorldRect();
        return Device().PixelAt(static_cast<int>(w.x + w.width / 2),
                                static_cast<int>(960 - (w.y + w.height / 2)));
    }
    void Save(const char* name) {
        std::string error;
        auto path = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / name;
        EXPECT_TRUE(host_->SaveScreenshot(path, error)) << error;
    }
    static bool Near(eng::RenderColor a, eng::RenderColor b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    std::unique_ptr<eng::RenderHost> host_;
};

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
