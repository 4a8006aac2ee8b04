// Frame costs of drawing the UI: update plus render of the sample layout and of a screen of 50 texts,
// offscreen at the default window size (540x960) with the text cache warm; and what a cold text costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/RenderHost.h"
#include "engine/render/TextRunCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr double kFrame = 1.0 / 60;

std::unique_ptr<eng::RenderHost> MakeHost(const char* device) {
    eng::RenderHostOptions options;
    options.device = device;
    std::string error;
    auto host = eng::RenderHost::Create(options, error);
    if (!host) std::abort();
    return host;
}

void SampleLayoutFrame(benchmark::State& state, const char* device) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto host = MakeHost(device);
    eng::LayoutLoader::InstantiateNow("UI/UISample");
    engine.StepFrames(3, kFrame);  // layouts measured, textures and text runs made
    for (auto _ : state) engine.StepFrame(kFrame);
    state.counters["drawCalls/frame"] = static_cast<double>(host->Device().Stats().DrawCalls()) /
                                        static_cast<double>(host->Device().Stats().frames);
}

// The sample layout: panels, buttons, tabs, an input field, bars, a radial clock, stars, a clipped list, a
// toast.
void BM_SampleLayoutFrame_Offscreen540x960(benchmark::State& state) {
    SampleLayoutFrame(state, "offscreen");
}
BENCHMARK(BM_SampleLayoutFrame_Offscreen540x960)->Unit(benchmark::kMicrosecond);

// The same frame on the null device: the update, layout and draw-list walk without pixels.
void BM_SampleLayoutFrame_Null(benchmark::State& state) {
    SampleLayoutFrame(state, "null");
}
BENCHMARK(BM_SampleLayoutFrame_Null)->Unit(benchmark::kMicrosecond);

// Fifty texts of a poem list (36-unit Chinese lines) on one canvas.
void BM_FiftyTextsFrame_Offscreen540x960(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto host = MakeHost("offscreen");
    auto* canvas = eng::GameObject::New("Canvas");
    canvas->AddComponent<eng::RectTransform>()->Stretch();
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::CanvasScaler>();
    for (int i = 0; i < 50; ++i) {
        auto* obj = eng::GameObject::New("Line", canvas);
        auto* rt = obj->AddComponent<eng::RectTransform>();
        rt->Set({0, 0}, {0, 0}, {40, 1880.0f - i * 37}, {1000, 37}, {0, 1});
        auto* text = obj->AddComponent<eng::Text>();
        text->fontSize = 30;
        text->text = "第" + std::to_string(i + 1) + "关 床前明月光，疑是地上霜。举头望明月";
    }
    engine.StepFrames(3, kFrame);
    long misses = host->Text()->Misses();
    for (auto _ : state) engine.StepFrame(kFrame);
    if (host->Text()->Misses() != misses) state.SkipWithError("the text cache was not warm");
    state.counters["textRuns/frame"] = host->Renderer().Stats().textRuns;
}
BENCHMARK(BM_FiftyTextsFrame_Offscreen540x960)->Unit(benchmark::kMicrosecond);

// A text seen for the first time: one line rendered white and made a texture.
void BM_TextRunCold_18px(benchmark::State& state) {
    std::string error;
    auto device = eng::OffscreenRenderDevice::Create(540, 960, error);
    auto fonts = eng::FontLibrary::OpenConfigured(error);
    if (!device || !fonts) std::abort();
    eng::TextRunCache cache(*device, *fonts, 64);
    long n = 0;
    for (auto _ : state) {
        auto* run =
            cache.Get("第" + std::to_string(n++) + "关 床前明月光，疑是地上霜。", 18, eng::FontStyle::Normal);
        benchmark::DoNotOptimize(run);
    }
}
BENCHMARK(BM_TextRunCold_18px)->Unit(benchmark::kMicrosecond);

// Writing a 540x960 screenshot as PNG.
void BM_ScreenshotPng540x960(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto host = MakeHost("offscreen");
    eng::LayoutLoader::InstantiateNow("UI/UISample");
    engine.StepFrames(2, kFrame);
    auto path = std::filesystem::temp_directory_path() / "poemquiz-bench-shot.png";
    std::string error;
    for (auto _ : state)
        if (!host->Device().SaveScreenshot(path, error)) state.SkipWithError(error.c_str());
    std::filesystem::remove(path);
}
BENCHMARK(BM_ScreenshotPng540x960)->Unit(benchmark::kMillisecond);

}  // namespace
