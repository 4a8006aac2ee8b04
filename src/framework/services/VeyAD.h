#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The rewarded-video entry point: plays the one rewarded placement and reports once whether it was watched
/// to the end.
class VeyAD : public eng::Component {
public:
    using RewardCallback = std::function<void(bool)>;

    /// The live ad component; creates it (persistent object "VeyAD") and starts the ad service when there is
    /// none.
    static VeyAD* Inst();
    /// The live ad component, or nullptr; never creates one.
    static VeyAD* GetInstance() { return _inst.Get(); }

    /// Plays a rewarded video; `callback` later runs once with true only for a completed view, unless a newer
    /// request replaced it first. It may run before this returns (nothing loaded).
    void ShowRewardedAd(RewardCallback callback) { DoShowRewardedAd(std::move(callback)); }
    /// Does nothing.
    void Init() {}

    /// Whether a rewarded video, its end card included, covers the screen.
    static bool CoversScreen();
    /// This frame's time as a question's clock counts it: none while a video covers the question.
    static double QuestionDeltaTime();

protected:
    virtual void DoShowRewardedAd(RewardCallback callback) { (void)callback; }

    static inline eng::Ref<VeyAD> _inst;
};
