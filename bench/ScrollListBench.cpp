// Cost of scrolling a long recycled list: 1,000 rows, about twelve in view, moved every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/DynamicScrollView.h"
#include "framework/ui/FrameworkUiTypes.h"

namespace {

/// A 1080x1200 list of 1,000 rows 100 high (twelve in view) whose cells carry a label the fill sets.
struct ListScene {
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    DynamicScrollView* list = nullptr;
    eng::RectTransform* content = nullptr;
    long fills = 0;

    ListScene() {
        eng::Log::SetConsoleEnabled(false);
        FrameworkUiTypes::RegisterAll();
        eng::UiSystem::Get().SetScreenSize({1080, 1920});
        auto* canvas = eng::GameObject::New("Canvas");
        canvas->AddComponent<eng::RectTransform>()->Stretch();
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>();
        auto* view = eng::GameObject::New("List", canvas);
        view->AddComponent<eng::RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {1080, 1200}, {0, 0});
        auto* contentObj = eng::GameObject::New("Content", view);
        content = contentObj->AddComponent<eng::RectTransform>();
        content->Set({0, 1}, {0, 1}, {0, 0}, {0, 0}, {0, 1});
        auto* cell = eng::GameObject::New("Cell", view);
        cell->AddComponent<eng::RectTransform>()->Set({0, 1}, {0, 1}, {0, 0}, {1080, 100}, {0, 1});
        cell->AddComponent<DynamicScrollViewCell>();
        auto* label = eng::GameObject::New("Label", cell);
        label->AddComponent<eng::RectTransform>()->Stretch();
        label->AddComponent<eng::Text>();
        cell->SetActive(false);
        auto* scroll = view->AddComponent<eng::ScrollRect>();
        scroll->content = content;
        scroll->movementType = eng::ScrollMovementType::Unrestricted;
        list = view->AddComponent<DynamicScrollView>();
        list->itemTemplate = cell;
        list->OnFill = [this](int index, eng::GameObject* obj) {
            ++fills;
            obj->GetChild(0)->GetComponent<eng::Text>()->SetText(std::to_string(index + 1));
        };
        list->InitData(1000, true);
        engine->StepFrame(1.0 / 60);
    }
};

// One frame per iteration: the content moves by range(0) units (a finger flick moves 20 to 60 per
// frame), the list recycles the rows that left and fills the rows that came in. Sweeps down and back.
void BM_ScrollList_1000Rows_FramePerStep(benchmark::State& state) {
    ListScene scene;
    float step = static_cast<float>(state.range(0));
    float y = 0, dir = 1;
    const float maxY = 1000 * 100 - 1200;
    long frames = 0;
    for (auto _ : state) {
        y += dir * step;
        if (y > maxY || y < 0) {
            dir = -dir;
            y += 2 * dir * step;
        }
        scene.content->anchoredPosition.y = y;
        scene.engine->StepFrame(1.0 / 60);
        ++frames;
    }
    state.counters["cells"] = static_cast<double>(scene.list->CellCount());
    state.counters["fills/frame"] =
        static_cast<double>(scene.fills) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_ScrollList_1000Rows_FramePerStep)->Arg(8)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

// Laying the list out for 1,000 entries again (new data), including the first placement.
void BM_ScrollList_InitAndPlace(benchmark::State& state) {
    ListScene scene;
    for (auto _ : state) {
        scene.list->InitData(1000, true);
        scene.list->Refresh(false);
    }
    state.counters["cells"] = static_cast<double>(scene.list->CellCount());
}
BENCHMARK(BM_ScrollList_InitAndPlace)->Unit(benchmark::kMicrosecond);

// Refreshing every shown cell after the data changed (a level unlocked).
void BM_ScrollList_RefreshChangedData(benchmark::State& state) {
    ListScene scene;
    for (auto _ : state) scene.list->Refresh(true);
}
BENCHMARK(BM_ScrollList_RefreshChangedData)->Unit(benchmark::kMicrosecond);

}  // namespace
