#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInput.h"

namespace eng {

class Graphic;

/// Dispatches UI input: each pointer event goes to the topmost raycast target under it (canvases by
/// sorting order, then hierarchy order, respecting canvas groups, masks and raycaster switches), then
/// up the hierarchy to the first object that handles it. A click needs the release over the same object
/// that took the press and no drag in between; keys and text go to the selected object.
class EventSystem {
public:
    /// Pixels the pointer must move while held before a drag begins.
    float dragThreshold = 10;

    /// Dispatches every queued event in order.
    void Process(UiInput& input);
    /// Dispatches one event at once.
    void Dispatch(const UiInputEvent& e);

    /// The selected object (an input field being edited, the last pressed control), or nullptr.
    GameObject* Selected() const { return selected_.Get(); }
    /// Changes the selection, telling the old and new objects.
    void SetSelected(GameObject* obj);
    /// The topmost graphic that takes a hit at a screen point (pixels, y down), or nullptr.
    Graphic* RaycastScreen(Vec2 screen);
    /// Every graphic hit at a screen point, topmost first.
    std::vector<Graphic*> RaycastAllScreen(Vec2 screen);
    /// Screen pixels (y down) to world units (y up) and back.
    static Vec2 ScreenToWorld(Vec2 screen);
    static Vec2 WorldToScreen(Vec2 world);

    /// The first object from obj upward with an active component of interface I, or nullptr.
    template <class I>
    static GameObject* FindHandler(GameObject* obj) {
        for (GameObject* o = obj; o; o = o->GetParent())
            if (HasHandler<I>(o)) return o;
        return nullptr;
    }
    template <class I>
    static bool HasHandler(const GameObject* o) {
        for (auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
        return false;
    }
    /// Calls fn on every active component of interface I on obj; returns whether any was called.
    template <class I, class Fn>
    static bool Execute(GameObject* obj, Fn&& fn) {
        if (!obj || !obj->IsAlive()) return false;
        auto comps = obj->Components();
        bool any = false;
        for (auto& c : comps) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<I*>(c.get())) {
                fn(*h);
                any = true;
            }
        }
        return any;
    }

private:
    GameObject* HitObject(Vec2 world);
    void Down(Vec2 world);
    void Move(Vec2 world);
    void Up(Vec2 world);
    void Wheel(Vec2 world, Vec2 steps);

    UiDrawList drawList_;
    Ref<GameObject> selected_;
    Ref<GameObject> press_;
    Ref<GameObject> drag_;
    bool down_ = false;
    bool dragging_ = false;
    PointerEventData pointer_;
};

}  // namespace eng
