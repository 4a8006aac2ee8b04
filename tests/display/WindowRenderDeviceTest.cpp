/*
 * Opens a real window through the device factory, draws one frame and reads the saved screenshot
 * back to check its pixels. Sizes are compared in two units, window units for the request and
 * output pixels for the picture, so the test holds on any display scale.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/Texture2D.h"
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
    // Cross-multiplied to compare the aspect ratio without division: at a scale of 2, 540 * 480
    // equals 960 * 270.
    EXPECT_EQ(out.width * 480, out.height * 270);
    device->BeginFrame({10, 20, 30, 255});
    device->FillRect({0, 0, 50, 50}, {255, 0, 0, 255});
    auto path = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "window.png";
    ASSERT_TRUE(device->SaveScreenshot(path, error)) << error;
    device->EndFrame();

    // The picture holds the whole output: the red square in its corner on the cleared colour.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = Texture2D::FromEncoded("window", bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), out.width);
    EXPECT_EQ(picture->Height(), out.height);
    EXPECT_EQ(picture->PixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(picture->PixelAt(49, 49), 0xFF0000FFu);
    // Pixels are packed as RGBA, so the clear colour 10, 20, 30 reads 0A 14 1E. The 50-wide square
    // covers 0 to 49, which makes 50 the first cleared pixel.
    EXPECT_EQ(picture->PixelAt(50, 50), 0x0A141EFFu);
    EXPECT_EQ(picture->PixelAt(out.width - 1, out.height - 1), 0x0A141EFFu);
}

}  // namespace
}  // namespace eng
