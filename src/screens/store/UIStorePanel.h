#pragma once
#include <memory>

#include "framework/ui/UIPanel.h"
#include "screens/store/UIStorePanelData.h"

/// The money store; nothing in the game opens it.
class UIStorePanel : public UIPanel {
public:
    std::shared_ptr<UIStorePanelData> uiData;

protected:
    void OnStart() override {}
    void Update() override {}
};
