#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ease.h"

namespace eng {

/// The state of one tween (shared by the system and its handles).
struct TweenState {
    std::weak_ptr<Component> target;
    double duration = 0;
    double elapsed = 0;
    long startFrame = 0;
    Ease ease = Ease::Linear;
    std::function<void(float)> step;
    std::function<void()> onComplete;
    bool done = false;
};

/// Advances the engine's tweens once per frame in the tween phase. One per engine, made on first use.
class TweenSystem {
public:
    static constexpr FramePhase kPhase = FramePhase::Tweens;

    static TweenSystem& Get();
    /// The system of the current engine if one was made, else nullptr.
    static TweenSystem* Find();

    void Add(std::shared_ptr<TweenState> state) { tweens_.push_back(std::move(state)); }
    /// Ends a tween: with complete it applies its end value and runs its callback.
    void Finish(TweenState& t, bool complete);
    /// Kills the tweens of a target.
    void KillTarget(const Component* target, bool complete);
    size_t Count() const;
    void RunPhase();

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace eng
