// Layout pass, raycast and instantiation costs of a screen-sized UI.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

// Each benchmark declares its Scene first, so it is destroyed last, after the draw list or
// document made on top of it. The engine is a member and exists before the constructor body sets
// the screen size. Logging is a global switch: it goes off here and on again in the destructor,
// whose body runs before the engine is torn down.
struct Scene {
    Scene() : engine(std::make_unique<ManualClock>()) {
        Log::SetEnabled(false);
        UiSystem::Get().SetScreenSize({1080, 1920});
    }
    ~Scene() { Log::SetEnabled(true); }
    Engine engine;
};

/// A screen of 500 objects: 20 rows of 24 cells (images, some buttons), 100 of them with a wrapped
/// Chinese text, under one canvas.
std::vector<Text*> BuildScreen() {
    auto* canvas = GameObject::New("Canvas");
    canvas->AddComponent<RectTransform>()->Stretch();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<GraphicRaycaster>();
    std::vector<Text*> texts;
    // The canvas is object 1, and each row adds itself plus its cells. Nineteen full rows give 1 +
    // 19 * 25 = 476, so the last row brings 477 and has room for 23 cells, not 24, before the
    // count reaches 500.
    int objects = 1;
    for (int row = 0; row < 20 && objects < 500; ++row) {
        auto* rowObj = GameObject::New("Row" + std::to_string(row), canvas);
        // Rows are 90 high at a pitch of 96, hanging from the top edge: row 19 starts 1824 units
        // down and ends at 1914. BM_Raycast500Objects repeats this pitch in its own arithmetic, so
        // change both together.
        rowObj->AddComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0, -96.0f * row}, {0, 90}, {0.5f, 1});
        ++objects;
        for (int col = 0; col < 24 && objects < 500; ++col, ++objects) {
            auto* cell = GameObject::New("Cell" + std::to_string(col), rowObj);
            auto* rt = cell->AddComponent<RectTransform>();
            // The anchors give each cell a 24th of the row's width, and the negative size leaves
            // it 4 units smaller than that slot both ways.
            rt->Set({col / 24.0f, 0}, {(col + 1) / 24.0f, 1}, {0, 0}, {-4, -4});
            cell->AddComponent<Image>();
            if (col % 3 == 0) cell->AddComponent<Button>();
            // Six columns per row qualify (0, 4, 8 and so on to 20), so rows 0 to 15 hold 96 texts
            // and row 16 the last four.
            if (texts.size() < 100 && col % 4 == 0) {
                auto* t = cell->AddComponent<Text>();
                t->text = "床前明月光，疑是地上霜。举头望明月，低头思故乡。";
                t->fontSize = 12;
                t->alignment = TextAnchor::MiddleCenter;
                texts.push_back(t);
            }
        }
    }
    return texts;
}

/// A 200-object layout document: a panel with 49 list rows of 4 objects each (a button and three texts),
/// with references inside the layout.
Json Layout200() {
    Json rows = Json::array();
    // The total is 49 * 4 = 196 objects in the rows, plus Panel, Rows, Title and Footer. The
    // button's reference names its own row by a path that starts below the panel, so renaming Rows
    // or a row means changing the path too.
    for (int i = 0; i < 49; ++i) {
        Json row = {{"name", "Row" + std::to_string(i)},
                    {"components",
                     Json::array({{{"type", "RectTransform"},
                                   {"anchorMin", {0, 1}},
                                   {"anchorMax", {1, 1}},
                                   {"anchoredPosition", {0, -100 * i}},
                                   {"sizeDelta", {0, 96}}},
                                  {{"type", "Image"}, {"color", "#FFF8E8FF"}},
                                  {{"type", "Button"},
                                   {"targetGraphic",
                                    {{"ref", "Rows/Row" + std::to_string(i)}, {"component", "Image"}}}}})},
                    {"children", Json::array()}};
        const char* parts[] = {"Rank", "Name", "Score"};
        for (const char* p : parts)
            row["children"].push_back(
                {{"name", p},
                 {"components", Json::array({{{"type", "RectTransform"}},
                                             {{"type", "Text"}, {"text", "李白"}, {"fontSize", 36}}})}});
        rows.push_back(row);
    }
    return {{"root",
             {{"name", "Panel"},
              {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Canvas"}}})},
              {"children",
               Json::array({{{"name", "Rows"},
                             {"components", Json::array({{{"type", "RectTransform"}}})},
                             {"children", rows}},
                            {{"name", "Title"}, {"components", Json::array({{{"type", "Text"}}})}},
                            {{"name", "Footer"}, {"components", Json::array({{{"type", "Image"}}})}}})}}}};
}

// Counts the object itself and then its whole subtree, so a leaf gives 1. The pointer must not be
// null.
size_t CountObjects(GameObject* o) {
    size_t n = 1;
    for (auto& k : o->Children()) n += CountObjects(k.get());
    return n;
}

}  // namespace

// Nothing changes between iterations, so this is the cost of building the list again for an
// unchanged screen.
static void BM_LayoutPass500Objects100Texts(benchmark::State& state) {
    Scene scene;
    BuildScreen();
    UiDrawList list;
    for (auto _ : state) {
        list.Build();
        benchmark::DoNotOptimize(list.ItemCount());
    }
    state.counters["graphics"] = static_cast<double>(list.ItemCount());
}
BENCHMARK(BM_LayoutPass500Objects100Texts)->Unit(benchmark::kMicrosecond);

// The two strings alternate by the parity of n, so every text differs from the previous build, in
// length too (24 characters against 12). Setting the strings is timed along with the build.
static void BM_LayoutPassWithEveryTextChanged(benchmark::State& state) {
    Scene scene;
    auto texts = BuildScreen();
    UiDrawList list;
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (auto* t : texts)
            t->text =
                (n & 1) ? "春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。" : "床前明月光，疑是地上霜。";
        list.Build();
        benchmark::DoNotOptimize(list.ItemCount());
    }
}
BENCHMARK(BM_LayoutPassWithEveryTextChanged)->Unit(benchmark::kMicrosecond);

static void BM_Raycast500Objects(benchmark::State& state) {
    Scene scene;
    BuildScreen();
    UiDrawList list;
    list.Build();
    float x = 0;
    for (auto _ : state) {
        // Steps x across the screen and wraps to 3 once past 1070, so it peaks below 1080. The
        // remainder picks one of rows 0 to 18, and y, counted upwards, lands 40 below that row's
        // top. With one unit per pixel, x = 7.3 gives row 7 and y = 1880 - 672 = 1208, inside that
        // row's 1158 to 1248.
        x = x > 1070 ? 3 : x + 7.3f;
        benchmark::DoNotOptimize(list.Raycast({x, 1920 - 40 - (static_cast<int>(x) % 19) * 96.0f}));
    }
}
BENCHMARK(BM_Raycast500Objects)->Unit(benchmark::kMicrosecond);

// Unlike BM_Raycast500Objects, which builds the list once, this rebuilds it before each raycast at
// a fixed point.
static void BM_LayoutPassAndRaycast(benchmark::State& state) {
    Scene scene;
    BuildScreen();
    UiDrawList list;
    for (auto _ : state) {
        list.Build();
        benchmark::DoNotOptimize(list.Raycast({500, 1000}));
    }
}
BENCHMARK(BM_LayoutPassAndRaycast)->Unit(benchmark::kMicrosecond);

static void BM_Instantiate200ObjectLayout(benchmark::State& state) {
    Scene scene;
    Json doc = Layout200();
    size_t objects = 0;
    for (auto _ : state) {
        GameObject* root = LayoutLoader::InstantiateDocument(doc, "UI/Bench", nullptr, false);
        objects = CountObjects(root);
        // Teardown and the frame after it stay out of the timing, and trees from earlier
        // iterations do not pile up. Each pause needs its resume before the iteration ends.
        state.PauseTiming();
        GameObject::Destroy(root);
        scene.engine.StepFrame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_Instantiate200ObjectLayout)->Unit(benchmark::kMicrosecond);

static void BM_Copy200ObjectSubtree(benchmark::State& state) {
    Scene scene;
    // The source tree is made once, outside the timing, and stays alive as the model for every
    // copy; only the copies are destroyed.
    GameObject* original = LayoutLoader::InstantiateDocument(Layout200(), "UI/Bench", nullptr, false);
    for (auto _ : state) {
        GameObject* copy = LayoutLoader::Copy(original);
        state.PauseTiming();
        GameObject::Destroy(copy);
        scene.engine.StepFrame(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Copy200ObjectSubtree)->Unit(benchmark::kMicrosecond);

static void BM_Write200ObjectSubtree(benchmark::State& state) {
    Scene scene;
    GameObject* original = LayoutLoader::InstantiateDocument(Layout200(), "UI/Bench", nullptr, false);
    size_t bytes = 0;
    for (auto _ : state) {
        Json doc = LayoutLoader::Write(original);
        // The dump is timed as well, so the result covers both building the document and turning
        // it into text.
        bytes = doc.dump().size();
        benchmark::DoNotOptimize(doc);
    }
    state.counters["jsonBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Write200ObjectSubtree)->Unit(benchmark::kMicrosecond);
