#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Vec3.h"

namespace eng {

/// What an animator tween moves.
enum class AnimatedProperty { AnchoredPosition, Scale, RotationZ, Alpha };

/// A tween a state starts when it is entered. Alpha fades a canvas group or a graphic (to.x); the others
/// act on a rect transform. With from set, the value jumps there first.
struct AnimatorTween {
    Ref<Component> target;
    AnimatedProperty property = AnimatedProperty::AnchoredPosition;
    Vec3 to;
    bool hasFrom = false;
    Vec3 from;
    float duration = 0.3f;
    Ease ease = Ease::Linear;
};

/// A state: objects it shows and hides when entered, and tweens it runs.
struct AnimatorState {
    std::string name;
    std::vector<Ref<GameObject>> activate;
    std::vector<Ref<GameObject>> deactivate;
    std::vector<AnimatorTween> tweens;
};

/// How a transition compares an integer parameter.
enum class AnimatorCondition { None, Equals, NotEquals, Greater, Less };

/// A move between states: from a state ("*" for any), on a trigger, or when an integer parameter meets a
/// condition (both when both are given).
struct AnimatorTransition {
    std::string from = "*";
    std::string to;
    std::string trigger;
    std::string parameter;
    AnimatorCondition condition = AnimatorCondition::None;
    int value = 0;
};

/// An integer parameter (or, with isTrigger, a trigger) and its starting value.
struct AnimatorParameter {
    std::string name;
    int value = 0;
    bool isTrigger = false;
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
