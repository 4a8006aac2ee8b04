#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace eng {

Canvas* Canvas::ParentCanvas() const {
    for (GameObject* p = GetGameObject().GetParent(); p; p = p->GetParent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->IsEnabled()) return c;
    return nullptr;
}

const Canvas* Canvas::SortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        const Canvas* parent = c->ParentCanvas();
        if (!parent) break;
        c = parent;
    }
    return c;
}

float Canvas::ScaleFactor() const {
    const Canvas* top = this;
    while (const Canvas* parent = top->ParentCanvas()) top = parent;
    auto* scaler = top->GetGameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsEnabled()) return 1;
    return scaler->ComputeScale(UiSystem::Get().ScreenSize());
}

Vec2 Canvas::CanvasSize() const {
    float s = ScaleFactor();
    Vec2 screen = UiSystem::Get().ScreenSize();
    return s > 0 ? screen / s : screen;
}

float CanvasScaler::ComputeScale(Vec2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::pow(2.0f, logW + (logH - logW) * m);
}

namespace {

template <class Fn>
void WalkGroups(const GameObject* obj, Fn&& fn) {
    for (const GameObject* o = obj; o; o = o->GetParent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            if (!fn(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* obj) {
    float a = 1;
    WalkGroups(obj, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    bool ok = true;
    WalkGroups(obj, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* obj) {
    bool ok = true;
    WalkGroups(obj, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace eng
