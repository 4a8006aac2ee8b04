#pragma once
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animator.h"
#include "panels/UIRankPlayPanelBase.h"

/// The screen of one rank question: the poem with its choices, the draining time bar and seconds left,
/// the refresh button and the right-or-wrong stamp; the result screen follows 0.7 s after the answer.
class UIRankPlayPanel : public UIRankPlayPanelBase {
public:
    /// The refresh icon's animator (its "Refresh" trigger spins it).
    eng::Ref<eng::Animator> refreshAnimator;

    /// Seconds from the answer to the reveal of the hidden line, and from there to the result screen.
    static constexpr double kRevealDelay = 0.2;
    static constexpr double kResultDelay = 0.5;

    /// The answer from the poem widget, or the time-out as (false, false).
    void OnGameEnd(bool isRight, bool hasTrick);

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnRefreshUI() override;
    void OnEvent(int eventId, VeyEventParam* eventParam) override;
    void Update() override;

private:
    void OnRefresh();
    void ShowRefreshAmount();
    eng::Routine RevealThenResult();

    bool answered_ = false;
    eng::Connection revealRoutine_;
};
