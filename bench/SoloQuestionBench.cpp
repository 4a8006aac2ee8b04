// One solo question on screen: the poem widget draws the hidden line and the choices, makes the choice
// items, and the frame is laid out and rendered offscreen at 540x960. On the shipped tables.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "data/config/GameConfigTables.h"
#include "data/config/PoemConfigTable.h"
#include "data/model/GameModels.h"
#include "data/model/PoemData.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderHost.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/UiSystem.h"
#include "screens/ScreenComponentTypes.h"
#include "screens/poem/PoemComp.h"

namespace {

struct QuestionScene {
    QuestionScene() : engine(std::make_unique<eng::ManualClock>()) {
        eng::Log::SetEnabled(false);
        eng::Audio::Init("null");
        eng::Assets::AddSearchRoot(POEM_CONTENT_ASSET_DIR);
        auto tables = GameConfigTables::InitTables();
        while (!tables.IsDone()) {
            engine.StepFrame(1.0 / 60);
            if (!tables.IsDone()) std::this_thread::yield();
        }
        ScreenComponentTypes::RegisterAll();
        eng::UiSystem::Get().SetScreenSize({1080, 1920});
        eng::LayoutLoader::InstantiateNow("Scenes/Main");
        eng::GameObject* layer = engine.Find("UIRoot/Panel");
        poem = eng::LayoutLoader::InstantiateNow("UI/Widgets/PoemQuestion", layer)->GetComponent<PoemComp>();
        for (const auto& p : PoemConfigTable::Inst()->GetAllPoem())
            wrappers.push_back(GameModels::Inst()->poemData->GetPoemWrapper(p->id));
        eng::Random::InitState(7);
    }
    ~QuestionScene() {
        engine.Quit();
        eng::Audio::Shutdown();
        eng::Log::SetEnabled(true);
    }
    eng::Engine engine;
    PoemComp* poem = nullptr;
    std::vector<std::shared_ptr<const PoemWrapper>> wrappers;
};

/// A new question set on the widget and one engine frame (layout of every text, the choice items' start).
void BM_SoloQuestion_SetAndLayOut(benchmark::State& state) {
    QuestionScene scene;
    size_t i = 0;
    for (auto _ : state) {
        scene.poem->SetData(scene.wrappers[i++ % scene.wrappers.size()], "(1) ");
        scene.engine.StepFrame(1.0 / 60);
    }
    state.counters["poems"] = static_cast<double>(scene.wrappers.size());
}
BENCHMARK(BM_SoloQuestion_SetAndLayOut)->Unit(benchmark::kMicrosecond);

/// The same, then the frame drawn by the offscreen software renderer at 540x960.
void BM_SoloQuestion_SetLayOutAndRender(benchmark::State& state) {
    QuestionScene scene;
    eng::RenderHostOptions options;
    options.device = "offscreen";
    std::string error;
    auto host = eng::RenderHost::Create(options, error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        scene.poem->SetData(scene.wrappers[i++ % scene.wrappers.size()], "(1) ");
        scene.engine.StepFrame(1.0 / 60);
        host->RenderFrame();
    }
}
BENCHMARK(BM_SoloQuestion_SetLayOutAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace
