/*
 * Checks how command-line arguments become run settings. Parse yields an options object, or
 * nothing plus an error text; the options then pick a render device by whether a display exists,
 * and a frame count by whether that device is the window.
 */
#include <gtest/gtest.h>

#include "engine/core/LaunchOptions.h"

namespace {

TEST(LaunchOptions, DataDirOptionNamesTheDataFolder) {
    std::string error;
    auto o = eng::LaunchOptions::Parse({"--headless", "--data-dir", "/tmp/poem-data"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDir, "/tmp/poem-data");
    EXPECT_TRUE(eng::LaunchOptions::Parse({}, error)->dataDir.empty());

    EXPECT_FALSE(eng::LaunchOptions::Parse({"--data-dir"}, error));
    EXPECT_NE(error.find("--data-dir"), std::string::npos);
    // An empty folder name is refused like a missing one, so an empty dataDir after a successful
    // parse means the option was absent.
    EXPECT_FALSE(eng::LaunchOptions::Parse({"--data-dir", ""}, error));
}

TEST(LaunchOptions, ChooseTheRenderBackendAndTheFrameCount) {
    // A screenshot outranks --headless: the fifth row gives both and expects offscreen, not null.
    struct Case {
        std::vector<std::string> args;
        bool display;
        const char* device;
        long frames;
    } cases[] = {
        {{}, true, "window", 0},
        {{}, false, "offscreen", eng::LaunchOptions::kDefaultOffscreenFrames},
        {{"--headless"}, true, "null", eng::LaunchOptions::kDefaultOffscreenFrames},
        {{"--screenshot", "a.png"}, true, "offscreen", eng::LaunchOptions::kDefaultOffscreenFrames},
        {{"--headless", "--screenshot", "a.png", "--quit-after", "5"}, false, "offscreen", 5},
        {{"--quit-after", "7"}, true, "window", 7},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = eng::LaunchOptions::Parse(c.args, error);
        ASSERT_TRUE(o) << error;
        std::string device = o->RenderDeviceName(c.display);
        EXPECT_EQ(device, c.device) << c.args.size();
        EXPECT_EQ(o->FramesToRun(device == "window"), c.frames) << c.args.size();
    }
}

}  // namespace
