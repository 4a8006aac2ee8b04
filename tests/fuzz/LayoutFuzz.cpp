// libFuzzer target: every input is a layout file, instantiated by the layout loader under a screen
// canvas with the engine's and the framework's component types, written back and destroyed. Loading must
// end in a live tree or a LayoutError, with nothing of a failed instance left alive.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Json.h"
#include "engine/ui/LayoutError.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/FrameworkComponentTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::Engine* engine = [] {
        eng::Log::SetEnabled(false);
        auto* e = new eng::Engine(std::make_unique<eng::ManualClock>());
        FrameworkComponentTypes::RegisterAll();
        eng::UiSystem::Get().SetScreenSize({540, 960});
        return e;
    }();
    static eng::GameObject* canvas = [] {
        auto* obj = eng::GameObject::New("FuzzCanvas");
        obj->AddComponent<eng::RectTransform>()->Stretch();
        obj->AddComponent<eng::Canvas>();
        return obj;
    }();

    eng::Json doc =
        eng::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (doc.is_discarded()) return 0;
    try {
        eng::GameObject* root = eng::LayoutLoader::InstantiateDocument(doc, "UI/Fuzz", canvas, false);
        if (root) {
            (void)eng::LayoutLoader::Write(root);
            eng::GameObject::Destroy(root);
        }
    } catch (const eng::LayoutError&) {
        // A clean refusal.
    }
    engine->StepFrame(1.0 / 60.0);  // destroyed objects go at the end of the frame
    if (canvas->Children().size() > 0) {
        bool alive = false;
        for (auto& child : canvas->Children()) alive = alive || child->IsAlive();
        if (alive) std::abort();  // a failed or destroyed instance stayed
    }
    return 0;
}
