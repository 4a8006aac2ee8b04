#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ease.h"
#include "engine/ui/FieldCodec.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Vec3.h"

namespace eng {

/// What an animator tween moves.
enum class AnimatedProperty { AnchoredPosition, Scale, RotationZ, Alpha };
ENG_ENUM_TABLE(AnimatedProperty, {AnimatedProperty::AnchoredPosition, "anchoredPosition"},
               {AnimatedProperty::Scale, "scale"}, {AnimatedProperty::RotationZ, "rotation"},
               {AnimatedProperty::Alpha, "alpha"})

/// A tween's value in layouts: [x, y] or [x, y, z], or a number (alpha, rotation).
struct TweenValueForm {
    static Vec3 Value(const Json& j, LayoutReadContext& ctx) {
        return j.is_number() ? Vec3{j.get<float>(), 0, 0} : FieldCodec<Vec3>::Read(j, ctx);
    }
    void Read(const Json& j, Vec3& out, LayoutReadContext& ctx) const { out = Value(j, ctx); }
    void Read(const Json& j, std::optional<Vec3>& out, LayoutReadContext& ctx) const { out = Value(j, ctx); }
    std::optional<Json> Write(const Vec3& v, LayoutWriteContext& ctx) const {
        return FieldCodec<Vec3>::Write(v, ctx);
    }
    std::optional<Json> Write(const std::optional<Vec3>& v, LayoutWriteContext& ctx) const {
        if (!v) return std::nullopt;
        return FieldCodec<Vec3>::Write(*v, ctx);
    }
};

/// A tween a state starts when it is entered. Alpha fades a canvas group or a graphic (to.x); the others
/// act on a rect transform. With from set, the value jumps there first.
struct AnimatorTween {
    Ref<Component> target;
    AnimatedProperty property = AnimatedProperty::AnchoredPosition;
    Vec3 to;
    std::optional<Vec3> from;
    float duration = 0.3f;
    Ease ease = Ease::Linear;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("target", r.target);
        v("property", r.property);
        v("from", r.from, TweenValueForm{});
        v("to", r.to, TweenValueForm{});
        v("duration", r.duration);
        v("ease", r.ease);
    }
    static void Check(const AnimatorTween&, const Json& j, LayoutReadContext& ctx) {
        if (!j.contains("target") || !j.contains("to")) ctx.Fail("a tween needs a \"target\" and \"to\"");
    }
};

/// A state: objects it shows and hides when entered, and tweens it runs.
struct AnimatorState {
    std::string name;
    std::vector<Ref<GameObject>> activate;
    std::vector<Ref<GameObject>> deactivate;
    std::vector<AnimatorTween> tweens;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("name", r.name);
        v("activate", r.activate);
        v("deactivate", r.deactivate);
        v("tweens", r.tweens);
    }
    static void Check(const AnimatorState& s, const Json&, LayoutReadContext& ctx) {
        if (s.name.empty()) ctx.Fail("a state needs a name");
    }
};

/// How a transition compares an integer parameter.
enum class AnimatorCondition { None, Equals, NotEquals, Greater, Less };

/// A transition's condition in layouts: the one key of "equals", "notEquals", "greater", "less" that
/// is given, with the value compared against.
template <class C>
struct ConditionForm {
    C& condition;
    AnimatorCondition is;

    void Read(const Json& j, int& value, LayoutReadContext& ctx) const {
        if (condition != AnimatorCondition::None) ctx.Fail("a transition takes one condition");
        condition = is;
        value = FieldCodec<int>::Read(j, ctx);
    }
    std::optional<Json> Write(const int& value, LayoutWriteContext&) const {
        if (condition != is) return std::nullopt;
        return Json(value);
    }
};
template <class C>
ConditionForm<C> When(C& condition, AnimatorCondition is) {
    return {condition, is};
}

/// A move between states: from a state ("*" for any), on a trigger, or when an integer parameter meets a
/// condition (both when both are given).
struct AnimatorTransition {
    std::string from = "*";
    std::string to;
    std::string trigger;
    std::string parameter;
    AnimatorCondition condition = AnimatorCondition::None;
    int value = 0;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("from", r.from);
        v("to", r.to);
        v("trigger", r.trigger);
        v("param", r.parameter);
        v("equals", r.value, When(r.condition, AnimatorCondition::Equals));
        v("notEquals", r.value, When(r.condition, AnimatorCondition::NotEquals));
        v("greater", r.value, When(r.condition, AnimatorCondition::Greater));
        v("less", r.value, When(r.condition, AnimatorCondition::Less));
    }
    static void Check(const AnimatorTransition& t, const Json&, LayoutReadContext& ctx) {
        if (t.to.empty()) ctx.Fail("a transition needs \"to\"");
        if (t.trigger.empty() && t.condition == AnimatorCondition::None)
            ctx.Fail("a transition needs a \"trigger\" or a parameter condition");
        if (t.condition != AnimatorCondition::None && t.parameter.empty())
            ctx.Fail("a condition needs \"param\"");
    }
};

/// An integer parameter (or, with isTrigger, a trigger) and its starting value.
struct AnimatorParameter {
    std::string name;
    int value = 0;
    bool isTrigger = false;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("name", r.name);
        v("value", r.value);
        v("trigger", r.isTrigger);
    }
    static void Check(const AnimatorParameter& p, const Json&, LayoutReadContext& ctx) {
        if (p.name.empty()) ctx.Fail("a parameter needs a name");
    }
};

/// A small state machine declared in data: integer parameters and triggers drive transitions; entering a
/// state activates or deactivates objects and runs tweens. The default state is entered when the animator
/// is enabled; transitions are checked once per frame in order, and the first that holds is taken (a
/// trigger is consumed by the transition that uses it; a trigger set with no transition for it waits).
/// A parameter condition never re-enters the current state; a trigger may.
class Animator : public Component {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Enters a state at once (nothing for an unknown name, logged).
    void Play(std::string_view state);
    const std::string& CurrentState() const { return current_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    AnimatorParameter* Param(std::string_view name);
    const AnimatorParameter* Param(std::string_view name) const;
    bool Holds(const AnimatorTransition& t) const;
    void Enter(const AnimatorState& state);

    std::string current_;
    std::vector<Tween> running_;
};

}  // namespace eng
