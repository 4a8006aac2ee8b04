// The game's entry point: brings the engine up and runs frames until the game quits.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "devtools/DevScenes.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderHost.h"
#include "engine/render/WindowRenderDevice.h"
#include "engine/ui/LayoutLoader.h"
#include "framework/core/VeyEngineDriver.h"
#include "screens/ScreenComponentTypes.h"

namespace {

/// Where the frames go: a window, an offscreen picture or nowhere.
struct View {
    eng::RenderHostOptions options;
    std::filesystem::path screenshot;
    std::unique_ptr<eng::RenderHost> host;
};

std::filesystem::path DefaultScreenshot() {
    return std::filesystem::temp_directory_path() / "poemquiz-screen.png";
}

/// Platform, asset folder, data folder and the built tables' folder, from the launch options.
void PlaceFolders(const eng::LaunchOptions& options) {
    eng::Platform::SetCurrent(options.platform);
    if (!options.assetDir.empty()) eng::Resources::SetAssetRoot(options.assetDir);
    if (!options.dataDir.empty()) eng::DataDirectory::Set(options.dataDir);
#ifdef POEM_CONTENT_ASSET_DIR
    // The configuration tables built from content/ live in the build tree.
    eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
#endif
}

/// The window when there is a display; otherwise the screen is drawn offscreen into a PNG file. Also picks
/// the sound backend: runs without a window are silent; a window gets the mixer, which falls back to silence.
bool OpenView(const eng::LaunchOptions& options, View& view, std::string& error) {
    bool display =
        !options.headless && options.screenshotPath.empty() && eng::WindowRenderDevice::DisplayAvailable();
    view.options.device = options.RenderDeviceName(display);
    view.options.width = options.windowWidth;
    view.options.height = options.windowHeight;
    view.screenshot = options.screenshotPath;
    if (view.options.device == "offscreen" && view.screenshot.empty()) view.screenshot = DefaultScreenshot();
    eng::Audio::Init(view.options.device == "window" ? "sdl" : "null");
    view.host = eng::RenderHost::Create(view.options, error);
    if (!view.host && view.options.device == "window") {
        std::fprintf(stderr, "poemquiz: no window (%s); drawing offscreen instead\n", error.c_str());
        view.options.device = "offscreen";
        if (view.screenshot.empty()) view.screenshot = DefaultScreenshot();
        view.host = eng::RenderHost::Create(view.options, error);
    }
    return view.host != nullptr;
}

/// The first scene: the UI root with the panel manager and its layer roots, the audio object, and the
/// start-up object, which has the engine driver bring the framework up and then leads the game from the
/// loading cover to the main screen.
void ShowFirstScene() {
    ScreenComponentTypes::RegisterAll();  // layouts may place the framework's controls, lists and the screens
    try {
        eng::LayoutLoader::InstantiateNow("Scenes/Main");
    } catch (const std::exception& e) {
        eng::Log::Error("The first scene cannot be built: {0}", e.what());
    }
}

/// What the run left: the screenshot's place, or a line on a headless run.
int ReportRun(const eng::Engine& engine, const View& view, const eng::LaunchOptions& options) {
    if (!view.screenshot.empty()) {
        if (view.host->ScreenshotWritten()) {
            std::printf("poemquiz: drew %ld frames offscreen; the screen is in %s\n",
                        engine.GetTime().frameCount, view.screenshot.string().c_str());
            return 0;
        }
        std::fprintf(stderr, "poemquiz: no screenshot: %s\n",
                     view.host->ScreenshotError().empty() ? "the run ended before its frame"
                                                          : view.host->ScreenshotError().c_str());
        return 1;
    }
    if (view.options.device == "null")
        std::printf("poemquiz: ran %ld frames headless on %s.\n", engine.GetTime().frameCount,
                    eng::Platform::Name(options.platform).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = eng::LaunchOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options->listScenes) {
        std::printf("%s", DevScenes::ListText().c_str());
        return 0;
    }
    if (!options->scene.empty() && !DevScenes::Has(options->scene)) {
        std::fprintf(stderr, "poemquiz: no developer scene named %s; there are:\n%s", options->scene.c_str(),
                     DevScenes::ListText().c_str());
        return 2;
    }
    PlaceFolders(*options);
    if (std::error_code ec; !std::filesystem::is_directory(eng::Resources::AssetRoot(), ec)) {
        std::fprintf(stderr, "poemquiz: the asset folder %s does not exist\n",
                     eng::Resources::AssetRoot().string().c_str());
        return 1;
    }

    eng::Engine engine;
    View view;
    if (!OpenView(*options, view, error)) {
        std::fprintf(stderr, "poemquiz: cannot draw: %s\n", error.c_str());
        eng::Audio::Shutdown();
        return 1;
    }
    long frames = options->FramesToRun(view.options.device == "window");
    if (!view.screenshot.empty()) view.host->RequestScreenshot(view.screenshot, frames, true);

    // A developer scene (--scene NAME) takes the first scene's place; it brings the framework up through
    // the engine driver itself.
    if (options->scene.empty()) {
        ShowFirstScene();
    } else {
        VeyEngineDriver::Inst()->InitEngine([name = options->scene, &engine] {
            if (!DevScenes::Show(name)) engine.RequestQuit();
        });
    }
    if (!VeyEngineDriver::Inst()->EngineInited()) {
        std::fprintf(
            stderr,
            "poemquiz: the framework cannot start: the asset folder %s holds no build configuration for %s\n",
            eng::Resources::AssetRoot().string().c_str(), eng::Platform::Name(options->platform).c_str());
        view.host.reset();
        eng::Audio::Shutdown();
        return 1;
    }

    engine.Run(frames);
    int status = ReportRun(engine, view, *options);
    view.host.reset();
    eng::Audio::Shutdown();
    return status;
}
