/*
 * Shows the sample layout through a window-backed render host, then checks the UI size, the amount
 * drawn and the screenshot; without a display it is skipped.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderHost.h"
#include "engine/render/WindowRenderDevice.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class WindowRenderHostTest : public EngineFixture {};

TEST_F(WindowRenderHostTest, ShowsTheSampleLayoutInAWindow) {
    if (!WindowRenderDevice::DisplayAvailable()) GTEST_SKIP() << "no display";
    RenderHostOptions options;
    options.device = "window";
    std::string error;
    auto host = RenderHost::Create(options, error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(LayoutLoader::InstantiateNow("UI/UISample"));
    Frames(3);
    RenderSize out = host->Device().OutputSize();
    // The UI is laid out in output pixels, not window units, so the two differ on a high-DPI
    // screen unless the host passes the output size on.
    EXPECT_EQ(UiSystem::Get().ScreenSize(),
              Vec2(static_cast<float>(out.width), static_cast<float>(out.height)));
    EXPECT_GT(host->Device().Stats().DrawCalls(), 3 * 20);
    EXPECT_GT(host->Renderer().Stats().textRuns, 10);
    auto path = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "window-sample.png";
    EXPECT_TRUE(host->SaveScreenshot(path, error)) << error;
}

}  // namespace
}  // namespace eng
