#pragma once
#include <memory>

#include "panels/UIRankEndQuitMsgPanelBase.h"
#include "screens/rank/UIRankEndQuitMsgPanelData.h"

/// Asks whether to end the rank run, with the progress to the next title as a reason to play on.
class UIRankEndQuitMsgPanel : public UIRankEndQuitMsgPanelBase {
public:
    std::shared_ptr<UIRankEndQuitMsgPanelData> uiData;

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnRefreshUI() override;

private:
    /// Starts closing, then runs the action, then clicks.
    void Press(std::function<void()> action);
};
