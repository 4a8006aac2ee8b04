#pragma once
#include <string>

#include "engine/core/Connection.h"
#include "engine/core/Routine.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Vec2.h"
#include "panels/UISoloPlayPanelBase.h"

/// The screen of one solo level: the question with a running clock; after the answer the result card slides
/// up, the hidden line is revealed and, half a second later, the trick result may show.
class UISoloPlayPanel : public UISoloPlayPanelBase {
public:
    /// Anchored positions of the result card out of sight and at rest, and its slide in seconds.
    static constexpr eng::Vec2 kCardHidden{0, -1000};
    static constexpr eng::Vec2 kCardShown{0, 0};
    static constexpr double kSlideSeconds = 0.5;
    /// Seconds between the answer and the trick result.
    static constexpr double kTrickResultDelay = 0.5;
    /// Language id of the result line ("answered in {0} s").
    static constexpr int kResultText = 10006;

    /// Engine time when the current question started; -1 before the first.
    float startTime = -1;
    /// The clock runs.
    bool isStarted = false;

    UISoloPlayPanel() { transDuration = 0.3f; }

    /// "mm:ss" for whole seconds, minutes padded to two digits and growing past 99.
    static std::string ClockText(int seconds);

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void Update() override;

private:
    void OnAnswer(bool isRight, bool hasTrick);
    void OnQuit();
    void OnContinue(bool isRight);
    void StopClock();
    /// Whole seconds since the question started.
    int Elapsed() const;
    eng::Routine ShowTrickResult(bool isRight, bool hasTrick);

    eng::Tween cardSlide_;
    eng::Connection trickRoutine_;
};
