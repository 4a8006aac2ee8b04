// The game's entry point: brings the engine up and runs frames until the game quits.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/RenderHost.h"
#include "engine/render/WindowRenderDevice.h"
#include "engine/ui/LayoutLoader.h"
#include "framework/core/VeyEventManager.h"
#include "screens/ScreenComponentTypes.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = eng::LaunchOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    eng::Platform::SetCurrent(options->platform);
    if (!options->assetDir.empty()) eng::Resources::SetAssetRoot(options->assetDir);
    if (!options->dataDir.empty()) eng::DataDirectory::Set(options->dataDir);
#ifdef POEM_CONTENT_ASSET_DIR
    // The configuration tables built from content/ live in the build tree.
    eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
#endif

    // The window when there is a display; otherwise the screen is drawn offscreen into a PNG file.
    bool display =
        !options->headless && options->screenshotPath.empty() && eng::WindowRenderDevice::DisplayAvailable();
    eng::RenderHostOptions view;
    view.device = options->RenderDeviceName(display);
    view.width = options->windowWidth;
    view.height = options->windowHeight;
    std::filesystem::path screenshot = options->screenshotPath;
    auto defaultScreenshot = [] { return std::filesystem::temp_directory_path() / "poemquiz-screen.png"; };
    if (view.device == "offscreen" && screenshot.empty()) screenshot = defaultScreenshot();

    // Runs without a window are silent; otherwise the mixer, which falls back to silence without a device.
    eng::Audio::Init(view.device == "window" ? "sdl" : "null");

    eng::Engine engine;
    engine.SetTargetFrameRate(60);
    auto host = eng::RenderHost::Create(view, error);
    if (!host && view.device == "window") {
        std::fprintf(stderr, "poemquiz: no window (%s); drawing offscreen instead\n", error.c_str());
        view.device = "offscreen";
        if (screenshot.empty()) screenshot = defaultScreenshot();
        host = eng::RenderHost::Create(view, error);
    }
    if (!host) {
        std::fprintf(stderr, "poemquiz: cannot draw: %s\n", error.c_str());
        eng::Audio::Shutdown();
        return 1;
    }
    long frames = options->FramesToRun(view.device == "window");
    if (!screenshot.empty()) host->RequestScreenshot(screenshot, frames, true);
    VeyEventManager::Inst()->InitInstance();
    ScreenComponentTypes::RegisterAll();  // layouts may place the framework's controls, lists and the screens

    // The first scene: the UI root with the panel manager and its layer roots, the audio object, and the
    // start-up object, which brings the game up from the loading cover to the main screen.
    try {
        eng::LayoutLoader::InstantiateNow("Scenes/Main");
    } catch (const std::exception& e) {
        eng::Log::Error("The first scene cannot be built: {0}", e.what());
    }

    engine.Run(frames);
    int status = 0;
    if (!screenshot.empty()) {
        if (host->ScreenshotWritten()) {
            std::printf("poemquiz: drew %ld frames offscreen; the screen is in %s\n",
                        engine.GetTime().frameCount, screenshot.string().c_str());
        } else {
            std::fprintf(stderr, "poemquiz: no screenshot: %s\n",
                         host->ScreenshotError().empty() ? "the run ended before its frame"
                                                         : host->ScreenshotError().c_str());
            status = 1;
        }
    } else if (view.device == "null") {
        std::printf("poemquiz: ran %ld frames headless on %s.\n", engine.GetTime().frameCount,
                    eng::Platform::Name(options->platform).c_str());
    }
    host.reset();
    eng::Audio::Shutdown();
    return status;
}
