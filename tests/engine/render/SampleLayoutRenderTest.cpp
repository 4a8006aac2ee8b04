#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

/// The sample layout drawn offscreen at the default window size, 540x960.
class SampleLayoutRenderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RenderHostOptions options;
        options.device = "offscreen";
        std::string error;
        host_ = RenderHost::Create(options, error);
        ASSERT_TRUE(host_) << error;
        ASSERT_TRUE(LayoutLoader::InstantiateNow("UI/UISample"));
        Frames(1);
    }
    void TearDown() override {
        host_.reset();
        EngineFixture::TearDown();
    }
    OffscreenRenderDevice& Device() { return static_cast<OffscreenRenderDevice&>(host_->Device()); }
    /// An object's rectangle in output pixels (y down).
    RenderRect ScreenRect(const char* name) {
        GameObject* obj = UiAutomation::FindByName(name);
        EXPECT_TRUE(obj) << name;
        Rect w = RectTransform::Of(obj)->WorldRect();
        return {w.x, 960 - w.YMax(), w.width, w.height};
    }
    int CountNear(const RenderRect& r, RenderColor c, int tolerance) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Bottom()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.Right()); ++x) {
                RenderColor p = Device().PixelAt(x, y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++n;
            }
        return n;
    }
    std::unique_ptr<RenderHost> host_;
};

TEST_F(SampleLayoutRenderTest, RendersItsBackgroundButtonsAndChineseText) {
    EXPECT_EQ(Device().PixelAt(3, 3), (RenderColor{0xE9, 0xDF, 0xC8, 255}));  // the page behind the panel
    RenderRect ok = ScreenRect("OkButton");
    EXPECT_EQ(Device().PixelAt(static_cast<int>(ok.x + 12), static_cast<int>(ok.y + ok.h / 2)),
              (RenderColor{0x3A, 0x7B, 0xD5, 255}));
    // The bold title: dark glyph pixels over a good part of its line, and nowhere else in its box but them.
    RenderRect title = ScreenRect("Title");
    int glyphs = CountNear(title, {0x3B, 0x2F, 0x2F, 255}, 40);
    EXPECT_GT(glyphs, 1500);
    EXPECT_LT(glyphs, title.w * title.h / 2);
    // White glyphs of the label on the blue button.
    EXPECT_GT(CountNear(ok, {255, 255, 255, 255}, 30), 100);
    // The poem's red colour run.
    EXPECT_GT(CountNear(ScreenRect("Poem"), {0xC0, 0x39, 0x2B, 255}, 40), 100);

    auto path = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "sample-layout.png";
    std::string error;
    EXPECT_TRUE(host_->SaveScreenshot(path, error)) << error;
}

TEST_F(SampleLayoutRenderTest, SdlEventsReachTheButtonUnderThePointer) {
    int ok = 0, locked = 0;
    UiAutomation::FindByName("OkButton")->GetComponent<Button>()->onClick.AddListener([&] { ++ok; });
    UiAutomation::FindByName("LockedButton")->GetComponent<Button>()->onClick.AddListener([&] { ++locked; });
    auto tap = [&](const char* name) {
        RenderRect r = ScreenRect(name);
        // A mouse click in window units, which are output pixels here.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(r.x + r.w / 2);
        e.button.y = static_cast<int>(r.y + r.h / 2);
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        Frames(1);
    };
    tap("OkButton");
    EXPECT_EQ(ok, 1);
    tap("LockedButton");  // not interactable
    EXPECT_EQ(locked, 0);
    tap("Title");
    EXPECT_EQ(ok, 1);
}

}  // namespace
}  // namespace eng
