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
    std::string assetDir;       ///< empty: the default asset folder
    std::string screenshotPath;  ///< empty: no screenshot
    std::string dataDir;        ///< empty: POEM_DATA_DIR, else the XDG data folder
    int windowWidth = 540;
    int windowHeight = 960;

    /// Parses argv; on a bad argument returns nothing and sets error.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace eng
