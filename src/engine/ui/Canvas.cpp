/*
 * Answers sorting, scale and size queries by walking up the object tree afresh on each call, so a
 * reparented or disabled canvas counts from the next query.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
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
    // Stops at the first canvas that overrides, so a canvas two levels below it still sorts with
    // it, not with the root.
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
    // Only the topmost canvas's scaler counts; one on a nested canvas is ignored.
    auto* scaler = top->GetGameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsEnabled()) return 1;
    return scaler->ComputeScale(UiSystem::Get().ScreenSize());
}

Vec2 Canvas::CanvasSize() const {
    const Canvas* top = this;
    while (const Canvas* parent = top->ParentCanvas()) top = parent;
    auto* scaler = top->GetGameObject().GetComponent<CanvasScaler>();
    Vec2 screen = UiSystem::Get().ScreenSize();
    if (!scaler || !scaler->IsEnabled()) return screen;
    return scaler->ComputeCanvasSize(screen);
}

}  // namespace eng
