#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "panels/UIPopMessagePanelBase.h"

/// The toast screen: short texts slide in from above, stay a moment and fade out. Texts wait in one queue
/// (shared with the code below the screens through ToastSink) and at most one toast starts per frame.
class UIPopMessagePanel : public UIPopMessagePanelBase {
public:
    /// Shows a text as a toast (opening the toast screen when there is none).
    static void PopMessage(const std::string& msg);
    /// The live toast screen, or nullptr.
    static UIPopMessagePanel* Inst();

    /// Where a toast starts and where it comes to rest (anchored positions), and its timings in seconds.
    static constexpr float kStartY = 391;
    static constexpr double kMoveSeconds = 0.5;
    static constexpr double kHoldSeconds = 1.0;
    static constexpr double kFadeSeconds = 1.0;
    static constexpr double kDestroyAfterFadeStart = 2.0;

protected:
    void OnAfterInitCompos() override;
    void Update() override;

private:
    eng::Routine ShowToast(std::string msg);
};
