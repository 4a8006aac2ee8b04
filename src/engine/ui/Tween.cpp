/*
 * Creates tweens and lets handles steer them. The property factories read the target's present
 * value as the start, capture it with the end value in a step function and pass that to Start,
 * which adds a shared state to the TweenSystem. A handle holds only a weak pointer to that state,
 * so once the system drops it, the setters and Kill do nothing and IsActive is false.
 */
#include "engine/ui/Tween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenSystem.h"

namespace eng {

Tween Tween::Start(Component* target, double duration, std::function<void(float)> step) {
    // A null or dead target gives an empty handle, so callers can chain SetEase and OnComplete
    // without checking.
    if (!target || !target->IsAlive()) return Tween();
    auto state = std::make_shared<TweenState>();
    state->target = target->SharedFromThis();
    state->duration = duration;
    // RunPhase skips the tween until the frame count passes this one: made in frame 10, it first
    // advances in frame 11.
    state->startFrame = Engine::Get().GetTime().frameCount;
    state->step = std::move(step);
    TweenSystem::Get().Add(state);
    return Tween(state);
}

Tween Tween::AnchorPos(RectTransform* target, Vec2 to, double duration) {
    if (!target) return Tween();
    // Read at the call, not at the first step, so a tween started while another is moving the
    // target begins at the position reached so far.
    Vec2 from = target->anchoredPosition;
    RectTransform* rt = target;  // valid while the tween runs: it dies with its target
    return Start(target, duration,
                 [rt, from, to](float p) { rt->anchoredPosition = Vec2::Lerp(from, to, p); });
}

Tween Tween::AnchorPos3D(RectTransform* target, Vec3 to, double duration) {
    if (!target) return Tween();
    Vec3 from = target->AnchoredPosition3D();
    RectTransform* rt = target;
    return Start(target, duration,
                 [rt, from, to](float p) { rt->SetAnchoredPosition3D(Vec3::Lerp(from, to, p)); });
}

Tween Tween::Scale(RectTransform* target, Vec3 to, double duration) {
    if (!target) return Tween();
    Vec3 from = target->localScale;
    RectTransform* rt = target;
    return Start(target, duration, [rt, from, to](float p) { rt->localScale = Vec3::Lerp(from, to, p); });
}

Tween Tween::RotateZ(RectTransform* target, float to, double duration) {
    if (!target) return Tween();
    float from = target->localEulerAngles.z;
    RectTransform* rt = target;
    // Interpolates the plain number without wrapping at 360: going from 350 to 10 passes 180
    // halfway, turning back through 340 degrees instead of forward through 20.
    return Start(target, duration,
                 [rt, from, to](float p) { rt->localEulerAngles.z = from + (to - from) * p; });
}

Tween Tween::Fade(CanvasGroup* target, float to, double duration) {
    if (!target) return Tween();
    float from = target->alpha;
    CanvasGroup* g = target;
    return Start(target, duration, [g, from, to](float p) { g->alpha = from + (to - from) * p; });
}

Tween Tween::Fade(Graphic* target, float to, double duration) {
    if (!target) return Tween();
    float from = target->color.a;
    Graphic* g = target;
    return Start(target, duration, [g, from, to](float p) { g->color.a = from + (to - from) * p; });
}

Tween Tween::Custom(Component* target, double duration, std::function<void(float)> step) {
    return Start(target, duration, std::move(step));
}

void Tween::KillAll(Component* target, bool complete) {
    // Uses Find, not Get, so that killing tweens never creates a system just to find it empty.
    if (auto* sys = TweenSystem::Find()) sys->KillTarget(target, complete);
}

size_t Tween::ActiveCount() {
    auto* sys = TweenSystem::Find();
    return sys ? sys->Count() : 0;
}

Tween& Tween::SetEase(Ease ease) {
    // The ease is read at each step, so changing it midway applies to the remaining steps.
    if (auto s = state_.lock()) s->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto s = state_.lock()) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    auto s = state_.lock();
    if (!s || s->done) return;
    if (auto* sys = TweenSystem::Find())
        sys->Finish(*s, complete);
    else
        s->done = true;
}

bool Tween::IsActive() const {
    auto s = state_.lock();
    return s && !s->done;
}

}  // namespace eng
