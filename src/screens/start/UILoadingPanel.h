#pragma once
#include "framework/ui/UIPanel.h"

/// The loading cover shown from the first frame until the system is ready (event 4005).
class UILoadingPanel : public UIPanel {
protected:
    void OnAfterInitCompos() override;
    void OnEvent(int eventId, VeyEventParam* eventParam) override;
};
