#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace eng {

/// What the game was started with on its command line.
struct LaunchOptions {
    bool headless = false;
    long quitAfterFrames = 0;  ///< 0: run until asked to quit
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string assetDir;        ///< empty: the default asset folder
    std::string screenshotPath;  ///< empty: no screenshot
    std::string dataDir;         ///< empty: POEM_DATA_DIR, else the XDG data folder
    int windowWidth = 540;
    int windowHeight = 960;
    std::string scene;        ///< a developer scene to run instead of the game (--scene NAME)
    bool listScenes = false;  ///< print the developer scenes and quit (--list-scenes)

    /// Frames a run without a window lasts when --quit-after is not given.
    static constexpr long kDefaultOffscreenFrames = 60;

    /// The render backend these options ask for: "null" for --headless, "offscreen" for --screenshot
    /// (which wins over --headless) or when there is no display, else "window".
    std::string RenderDeviceName(bool displayAvailable) const;
    /// Frames to run: --quit-after, else kDefaultOffscreenFrames without a window, else 0 (until quit).
    long FramesToRun(bool window) const;

    /// Parses argv; on a bad argument returns nothing and sets error.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace eng
