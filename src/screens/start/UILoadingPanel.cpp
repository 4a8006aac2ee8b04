/*
 * Closes itself on whatever event arrives, having registered here for OnSystemInited.
 */
#include "screens/start/UILoadingPanel.h"

#include "framework/core/EventID.h"

void UILoadingPanel::OnAfterInitCompos() {
    UIPanel::OnAfterInitCompos();
    RegisterEvent(EventID::OnSystemInited);
}

void UILoadingPanel::OnEvent(int, VeyEventParam*) {
    CloseSelf();
}
