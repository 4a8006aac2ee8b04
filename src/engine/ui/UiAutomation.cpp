/*
 * Finds scene objects and turns requests on them into pointer, key and text input. The actions
 * take their position from ScreenCenter and hand the input to the UI system, never to the object
 * itself, so whatever lies on top at that point receives it. The result of Click, Type and Drag is
 * IsHittable's answer at the time of the call, not the outcome of the input.
 */
#include "engine/ui/UiAutomation.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

GameObject* Search(GameObject* obj, std::string_view name) {
    // A dead object ends the search of its whole branch. Inactive objects are not skipped, so a
    // hidden panel can still be found by name.
    if (!obj->IsAlive()) return nullptr;
    if (obj->GetName() == name) return obj;
    for (auto& k : obj->Children())
        if (auto* found = Search(k.get(), name)) return found;
    return nullptr;
}

}  // namespace

GameObject* UiAutomation::Find(std::string_view path) {
    return Engine::Get().Find(path);
}

GameObject* UiAutomation::FindByName(std::string_view name, GameObject* under) {
    if (under) return Search(under, name);
    for (auto& r : Engine::Get().Roots())
        if (auto* found = Search(r.get(), name)) return found;
    return nullptr;
}

Vec2 UiAutomation::ScreenCenter(GameObject* obj) {
    auto* rt = RectTransform::Of(obj);
    if (!rt) return {};
    Rect r = rt->GetRect();
    // The centre is taken in local space and then transformed, so it holds for rotated and scaled
    // objects and for any pivot.
    Vec2 world = rt->LocalToWorld().Apply(r.Center());
    return EventSystem::WorldToScreen(world);
}

bool UiAutomation::IsHittable(GameObject* obj) {
    if (!obj || !obj->IsAlive() || !obj->ActiveInHierarchy()) return false;
    Graphic* g = UiSystem::Get().Events().RaycastScreen(ScreenCenter(obj));
    // Climbs from the topmost graphic to its ancestors, so a hit on a button's label counts for
    // the button. A graphic from another branch covering the centre gives false.
    for (GameObject* o = g ? g->gameObject() : nullptr; o; o = o->GetParent())
        if (o == obj) return true;
    return false;
}

bool UiAutomation::Click(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return false;
    bool hit = IsHittable(obj);
    // Sent even when hit is false, so the press may land on whatever covers the object.
    ClickAt(ScreenCenter(obj));
    return hit;
}

void UiAutomation::ClickAt(Vec2 screen) {
    UiSystem::Get().Input().Click(screen);
}

bool UiAutomation::Type(GameObject* inputField, std::string_view text, bool submit) {
    bool hit = Click(inputField);
    auto& input = UiSystem::Get().Input();
    // The text is sent whether or not the click reached the field, so callers should check the
    // returned value.
    input.TextInput(std::string(text));
    if (submit) input.KeyDown(Key::Return);
    return hit;
}

std::string UiAutomation::ReadText(GameObject* obj) {
    if (!obj) return {};
    if (auto* t = obj->GetComponent<Text>()) return t->text;
    if (auto* t = obj->GetComponentInChildren<Text>(true)) return t->text;
    return {};
}

bool UiAutomation::Drag(GameObject* obj, Vec2 delta, int steps) {
    if (!obj || !obj->IsAlive()) return false;
    bool hit = IsHittable(obj);
    Vec2 start = ScreenCenter(obj);
    auto& input = UiSystem::Get().Input();
    input.PointerDown(start);
    // At least one step, which keeps the division below valid. A delta of (100, 0) in 5 steps
    // moves to 20, 40, 60, 80 and 100 pixels from the start.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) input.PointerMove(start + delta * (static_cast<float>(i) / steps));
    input.PointerUp(start + delta);
    return hit;
}

void UiAutomation::Wheel(GameObject* obj, Vec2 steps) {
    UiSystem::Get().Input().Wheel(ScreenCenter(obj), steps);
}

}  // namespace eng
