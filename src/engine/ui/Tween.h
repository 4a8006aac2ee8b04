#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Vec3.h"

namespace eng {

class CanvasGroup;
class Graphic;
class RectTransform;
struct TweenState;

/// A running tween: a value of a target component moving from where it is to an end value over a duration
/// in seconds of engine time, advanced in the frame's tween phase from the frame after it was made. A
/// tween dies with its target (destroyed target: dropped, no callback); a handle to a finished or killed
/// tween does nothing.
class Tween {
public:
    Tween() = default;

    /// Moves a rect transform's anchored position.
    static Tween AnchorPos(RectTransform* target, Vec2 to, double duration);
    /// Moves the anchored position including its depth.
    static Tween AnchorPos3D(RectTransform* target, Vec3 to, double duration);
    /// Scales a rect transform.
    static Tween Scale(RectTransform* target, Vec3 to, double duration);
    /// Turns a rect transform about z to an angle in degrees.
    static Tween RotateZ(RectTransform* target, float to, double duration);
    /// Fades a canvas group's alpha.
    static Tween Fade(CanvasGroup* target, float to, double duration);
    /// Fades the alpha of a graphic's colour (a text's colour, an image's tint colour).
    static Tween Fade(Graphic* target, float to, double duration);
    /// A custom tween: step receives the eased progress from 0 to 1 while target lives.
    static Tween Custom(Component* target, double duration, std::function<void(float)> step);
    /// Kills every tween of a target, optionally jumping each to its end first (with its callback).
    static void KillAll(Component* target, bool complete = false);
    /// Tweens running in the current engine.
    static size_t ActiveCount();

    Tween& SetEase(Ease ease);
    /// Runs once when the tween reaches its end (not when killed without completing, nor when its target
    /// died).
    Tween& OnComplete(std::function<void()> callback);
    /// Stops the tween; with complete it first jumps to the end value and runs the callback.
    void Kill(bool complete = false);
    /// Whether it still runs.
    bool IsActive() const;

private:
    explicit Tween(std::shared_ptr<TweenState> state) : state_(state) {}
    static Tween Start(Component* target, double duration, std::function<void(float)> step);
    std::weak_ptr<TweenState> state_;
};

}  // namespace eng
