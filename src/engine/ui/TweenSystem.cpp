/*
 * Advances the running tweens once per frame and ends them. RunPhase adds the frame's time to each
 * state and calls its step with the eased progress; at the full duration Finish applies the end
 * value and runs the callback. Ended tweens are only marked done and stay listed until RunPhase
 * erases them, which is why Count has to skip them.
 */
#include "engine/ui/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/EngineService.h"

namespace eng {

TweenSystem& TweenSystem::Get() {
    return EngineService<TweenSystem>::Get();
}
TweenSystem* TweenSystem::Find() {
    return EngineService<TweenSystem>::Find();
}

size_t TweenSystem::Count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->done; }));
}

void TweenSystem::Finish(TweenState& t, bool complete) {
    if (t.done) return;
    // Set before the step and callback run, so a callback that kills this same tween returns at
    // the check above instead of finishing it twice.
    t.done = true;
    auto target = t.target.lock();
    if (!complete || !target || !target->IsAlive()) return;
    // Passes 1 directly, not through the ease, so the tween lands on its end value whatever the
    // curve.
    t.step(1.0f);
    if (auto cb = std::move(t.onComplete)) cb();
}

void TweenSystem::KillTarget(const Component* target, bool complete) {
    auto copy = tweens_;
    for (auto& t : copy) {
        auto live = t->target.lock();
        if (!t->done && live.get() == target) Finish(*t, complete);
    }
}

void TweenSystem::RunPhase() {
    const FrameTime& time = Engine::Get().GetTime();
    auto copy = tweens_;  // callbacks may start or kill tweens
    for (auto& t : copy) {
        if (t->done || t->startFrame >= time.frameCount) continue;
        auto target = t->target.lock();
        if (!target || !target->IsAlive()) {
            t->done = true;  // the target is gone: dropped without a callback
            continue;
        }
        t->elapsed += time.deltaTime;
        // The tolerance absorbs rounding: ten steps of 0.1 add up to just under 1 but still end a
        // one-second tween. A duration of zero ends at once, which also avoids dividing by it
        // below.
        bool end = t->duration <= 0 || t->elapsed + 1e-9 >= t->duration;
        float p = end ? 1.0f : static_cast<float>(t->elapsed / t->duration);
        try {
            if (end) {
                Finish(*t, true);
            } else {
                t->step(ApplyEase(t->ease, p));
            }
        } catch (const std::exception& e) {
            // A throwing step or callback ends only its own tween; the loop goes on with the
            // others.
            t->done = true;
            Log::Error("tween failed: {0}", e.what());
        }
    }
    std::erase_if(tweens_, [](auto& t) { return t->done; });
}

}  // namespace eng
