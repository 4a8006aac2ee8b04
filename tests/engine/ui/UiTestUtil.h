#pragma once
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

/// A fresh engine with a 1080x1920 screen and helpers that build small UI trees.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::UiSystem::Get().SetScreenSize({1080, 1920});
    }

    /// A screen canvas with a scaler and a raycaster.
    eng::GameObject* MakeCanvas(const char* name, int order = 0, eng::GameObject* parent = nullptr) {
        auto* obj = eng::GameObject::New(name, parent);
        auto* rt = obj->AddComponent<eng::RectTransform>();
        rt->Stretch();
        auto* canvas = obj->AddComponent<eng::Canvas>();
        canvas->sortingOrder = order;
        if (parent)
            canvas->overrideSorting = true;
        else
            obj->AddComponent<eng::CanvasScaler>();
        obj->AddComponent<eng::GraphicRaycaster>();
        return obj;
    }
    /// A box with an image: anchored at the parent's lower-left corner, lower-left corner at pos.
    eng::GameObject* MakeBox(eng::GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                             bool image = true) {
        auto* obj = eng::GameObject::New(name, parent);
        auto* rt = obj->AddComponent<eng::RectTransform>();
        rt->Set({0, 0}, {0, 0}, pos, size, {0, 0});
        if (image) obj->AddComponent<eng::Image>();
        return obj;
    }
    /// Screen point (y down) of a world point (y up) on the 1920-high screen.
    static eng::Vec2 Screen(float x, float yUp) { return {x, 1920 - yUp}; }
};
