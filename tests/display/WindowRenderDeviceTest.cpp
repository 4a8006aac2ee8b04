/*
 * Opens a real window through the device factory, checks its two sizes, then draws one frame and
 * saves it as a picture; without a display the test is skipped.
 */
#include <gtest/gtest.h>

#include "engine/render/WindowRenderDevice.h"

namespace eng {
namespace {

TEST(WindowRenderDeviceTest, OpensAHighDpiAwareWindowAndDraws) {
    if (!WindowRenderDevice::DisplayAvailable()) GTEST_SKIP() << "no display";
    RenderDeviceOptions options;
    options.width = 270;
    options.height = 480;
    std::string error;
    auto device = RenderDevice::Create("window", options, error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->Name(), "window");
    EXPECT_EQ(device->WindowSize(), (RenderSize{270, 480}));
    RenderSize out = device->OutputSize();
    EXPECT_GE(out.width, 270);  // more pixels than window units on a high-DPI screen
    // Cross-multiplied aspect ratio, free of rounding: an output of 540x960 gives 540 * 480 = 960
    // * 270 = 259200.
    EXPECT_EQ(out.width * 480, out.height * 270);
    device->BeginFrame({10, 20, 30, 255});
    device->FillRect({0, 0, 50, 50}, {255, 0, 0, 255});
    auto path = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "window.png";
    EXPECT_TRUE(device->SaveScreenshot(path, error)) << error;
    device->EndFrame();
}

}  // namespace
}  // namespace eng
