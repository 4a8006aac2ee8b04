#pragma once
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "support/GameFixture.h"

/// An engine per test with a 1080x1920 screen, the null sound backend, the framework's components in the
/// layout registry, and helpers that build small UI trees.
class FrameworkUiFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::UiSystem::Get().SetScreenSize({1080, 1920});
        FrameworkUiTypes::RegisterAll();
    }

    /// A screen canvas with a scaler and a raycaster.
    eng::GameObject* MakeCanvas(const char* name = "Canvas") {
        auto* obj = eng::GameObject::New(name);
        obj->AddComponent<eng::RectTransform>()->Stretch();
        obj->AddComponent<eng::Canvas>();
        obj->AddComponent<eng::CanvasScaler>();
        obj->AddComponent<eng::GraphicRaycaster>();
        return obj;
    }
    /// A box anchored at the parent's lower-left corner with its lower-left corner at pos.
    eng::GameObject* MakeBox(eng::GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                             bool image = true) {
        auto* obj = eng::GameObject::New(name, parent);
        obj->AddComponent<eng::RectTransform>()->Set({0, 0}, {0, 0}, pos, size, {0, 0});
        if (image) obj->AddComponent<eng::Image>();
        return obj;
    }
    /// Screen point (y down) of a world point (y up) on the 1920-high screen.
    static eng::Vec2 Screen(float x, float yUp) { return {x, 1920 - yUp}; }
    eng::UiInput& input() { return eng::UiSystem::Get().Input(); }
};
