#pragma once
#include <memory>

#include "engine/core/Connection.h"
#include "engine/core/Routine.h"
#include "framework/ui/UIReadyPanelData.h"
#include "panels/UIReadyPanelBase.h"

/// The matching countdown: a title and a number counting down by one each second, stopping at 0.
class UIReadyPanel : public UIReadyPanelBase {
public:
    UIReadyPanel() { transDuration = 0.3f; }

    /// The number shown.
    int ticker = 0;
    std::shared_ptr<UIReadyPanelData> uiData;

protected:
    void OnOpen() override;

private:
    eng::Routine CountDown();
    void Show();
    eng::Connection routine_;
};
