/*
 * Runs tweens as per-frame routines started on their target. Each public method reads the start
 * value once and passes Animate a callback that blends from it to the end value; the callback
 * looks the target up through a Ref on every step.
 */
#include "framework/ui/UITween.h"

#include <functional>

#include "engine/core/Engine.h"

namespace {

// Fast start, slow end: halfway through, 0.5 gives 1 - 0.5 * 0.5 = 0.75.
float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }

// Calls apply with the eased progress every frame until the duration is over; the owner's liveness ends it.
eng::Routine Animate(double duration, std::function<void(float)> apply) {
    double start = eng::Time::SinceStart();
    while (true) {
        co_await eng::WaitFrames{1};
        // A zero or negative duration counts as finished, so the end value is applied one frame
        // later.
        double t = duration > 0 ? (eng::Time::SinceStart() - start) / duration : 1.0;
        if (t >= 1) {
            // Passes exactly 1, so a late last frame does not overshoot.
            apply(1);
            co_return;
        }
        apply(EaseOutQuad(static_cast<float>(t)));
    }
}

}  // namespace

void UITween::FadeAlpha(eng::CanvasGroup* group, float to, double duration) {
    if (!eng::IsAlive(group)) return;
    float from = group->alpha;
    eng::Ref<eng::CanvasGroup> target(group);
    eng::Engine::Get().StartRoutine(group, Animate(duration, [target, from, to](float k) {
        if (auto* g = target.Get()) g->alpha = from + (to - from) * k;
    }));
}

void UITween::MoveAnchored(eng::RectTransform* rect, eng::Vec2 to, double duration) {
    if (!eng::IsAlive(rect)) return;
    eng::Vec2 from = rect->anchoredPosition;
    eng::Ref<eng::RectTransform> target(rect);
    eng::Engine::Get().StartRoutine(rect, Animate(duration, [target, from, to](float k) {
        if (auto* r = target.Get()) r->anchoredPosition = from + (to - from) * k;
    }));
}
