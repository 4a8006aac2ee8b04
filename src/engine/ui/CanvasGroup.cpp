/*
 * Works out what an object inherits from the canvas groups on it and above it. The three queries
 * share one upward walk and differ only in the callback, which returns false to end it early.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace eng {
namespace {

template <class Fn>
void WalkGroups(const GameObject* obj, Fn&& fn) {
    for (const GameObject* o = obj; o; o = o->GetParent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            if (!fn(*g)) return;
            // The flag takes effect after this object's remaining groups, so siblings still count
            // and only parents are skipped.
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
