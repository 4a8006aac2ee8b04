/*
 * Runs a state machine from data: setters change parameters, and the next Update takes the first
 * transition whose tests pass. OnEnable, Play and Update all reach a state through Enter, which
 * replaces the running tweens, so only one state's tweens are held at a time. Triggers share the
 * parameter list with integers, so the calls for one kind check isTrigger and leave the other kind
 * alone. Names are searched in list order, and the first match wins.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// The result points into the parameters vector, so it must not be kept across changes to that
// vector.
AnimatorParameter* Animator::Param(std::string_view name) {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimatorParameter* Animator::Param(std::string_view name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetInteger(std::string_view name, int value) {
    auto* p = Param(name);
    if (!p || p->isTrigger) {
        Log::Warning("Animator on {0}: no integer parameter {1}", GetGameObject().GetName(), name);
        return;
    }
    p->value = value;
}

// An unknown name or a trigger reads as 0 without a log, so a "less than 1" condition on a missing
// parameter holds.
int Animator::GetInteger(std::string_view name) const {
    auto* p = Param(name);
    return p && !p->isTrigger ? p->value : 0;
}

void Animator::SetTrigger(std::string_view name) {
    auto* p = Param(name);
    if (!p || !p->isTrigger) {
        Log::Warning("Animator on {0}: no trigger {1}", GetGameObject().GetName(), name);
        return;
    }
    // Setting a trigger twice before it is used counts once.
    p->value = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Param(name); p && p->isTrigger) p->value = 0;
}

void Animator::OnEnable() {
    // Once a state has been entered, enabling again keeps it instead of going back to the default.
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

// The current state is not checked, so playing it again restarts it.
void Animator::Play(std::string_view name) {
    for (auto& s : states) {
        if (s.name == name) {
            Enter(s);
            return;
        }
    }
    Log::Warning("Animator on {0}: no state {1}", GetGameObject().GetName(), name);
}

bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.from != "*" && t.from != current_) return false;
    if (!t.trigger.empty()) {
        auto* p = Param(t.trigger);
        if (!p || !p->isTrigger || p->value == 0) return false;
    } else if (t.to == current_) {
        return false;  // a condition that keeps holding must not restart its own state every frame
    }
    if (t.condition != AnimatorCondition::None) {
        int v = GetInteger(t.parameter);
        switch (t.condition) {
            case AnimatorCondition::Equals:
                if (v != t.value) return false;
                break;
            case AnimatorCondition::NotEquals:
                if (v == t.value) return false;
                break;
            case AnimatorCondition::Greater:
                if (v <= t.value) return false;
                break;
            case AnimatorCondition::Less:
                if (v >= t.value) return false;
                break;
            case AnimatorCondition::None:
                break;
        }
    }
    // With a trigger, it is set and any condition has passed. With neither trigger nor condition,
    // the transition never fires.
    return t.trigger.empty() ? t.condition != AnimatorCondition::None : true;
}

void Animator::Update() {
    for (auto& t : transitions) {
        if (!Holds(t)) continue;
        // Cleared before Play, so the trigger is used up even when the target state is unknown.
        if (!t.trigger.empty()) ResetTrigger(t.trigger);
        Play(t.to);
        // One transition per update: a chain from A through B to C takes two frames.
        return;
    }
}

void Animator::Enter(const AnimatorState& state) {
    // Old tweens stop first, or they would keep writing to values the new state sets.
    for (auto& t : running_) t.Kill();
    running_.clear();
    current_ = state.name;
    // Hiding comes before showing, so an object in both lists ends up active.
    for (auto& obj : state.deactivate)
        if (auto* o = obj.Get()) o->SetActive(false);
    for (auto& obj : state.activate)
        if (auto* o = obj.Get()) o->SetActive(true);
    for (auto& plan : state.tweens) {
        Component* target = plan.target.Get();
        if (!target) continue;
        Tween tween;
        if (plan.property == AnimatedProperty::Alpha) {
            if (auto* g = dynamic_cast<CanvasGroup*>(target)) {
                // Alpha and rotation use only x, where a plain number from the layout is stored.
                if (plan.from) g->alpha = plan.from->x;
                tween = Tween::Fade(g, plan.to.x, plan.duration);
            } else if (auto* gr = dynamic_cast<Graphic*>(target)) {
                if (plan.from) gr->color.a = plan.from->x;
                tween = Tween::Fade(gr, plan.to.x, plan.duration);
            }
        } else if (auto* rt = dynamic_cast<RectTransform*>(target)) {
            switch (plan.property) {
                case AnimatedProperty::AnchoredPosition:
                    if (plan.from) rt->SetAnchoredPosition3D(*plan.from);
                    tween = Tween::AnchorPos3D(rt, plan.to, plan.duration);
                    break;
                case AnimatedProperty::Scale:
                    if (plan.from) rt->localScale = *plan.from;
                    tween = Tween::Scale(rt, plan.to, plan.duration);
                    break;
                case AnimatedProperty::RotationZ:
                    if (plan.from) rt->localEulerAngles.z = plan.from->x;
                    tween = Tween::RotateZ(rt, plan.to.x, plan.duration);
                    break;
                case AnimatedProperty::Alpha:
                    break;
            }
        }
        // A target of the wrong type, such as scale on something without a RectTransform, leaves
        // tween unassigned. It is logged and the state's other tweens still run.
        if (!tween.IsActive()) {
            Log::Warning("Animator on {0}: state {1} cannot animate its target", GetGameObject().GetName(),
                         state.name);
            continue;
        }
        tween.SetEase(plan.ease);
        running_.push_back(tween);
    }
}

}  // namespace eng
