// The game's entry point: brings the engine up and runs frames until the game quits.
#include <cstdio>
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
#include "framework/core/VeyEventManager.h"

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

    // Headless runs are silent; otherwise the mixer, which falls back to silence when there is no device.
    eng::Audio::Init(options->headless ? "null" : "sdl");

    eng::Engine engine;
    engine.SetTargetFrameRate(60);
    VeyEventManager::Inst()->InitInstance();

    long frames = options->quitAfterFrames;
    if (frames == 0 && options->headless) frames = 60;
    engine.Run(frames);
    std::printf("poemquiz: ran %ld frames headless on %s; the start-up flow is not built yet.\n",
                engine.GetTime().frameCount, eng::Platform::Name(options->platform).c_str());
    eng::Audio::Shutdown();
    return 0;
}
