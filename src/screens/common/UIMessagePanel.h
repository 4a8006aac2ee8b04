#pragma once
#include <memory>

#include "framework/ui/UIMessagePanelData.h"
#include "panels/UIMessagePanelBase.h"

/// The message box: a text and up to two buttons, each running the caller's action before the box closes.
class UIMessagePanel : public UIMessagePanelBase {
public:
    /// The record the box was opened with (none when opened without one).
    std::shared_ptr<UIMessagePanelData> uiData;

    /// Distance between the centres of the two buttons when both are shown.
    static constexpr float kButtonSpacing = 400;

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnRefreshUI() override;

private:
    void OnConfirm();
    void OnCancel();
    /// Runs an action, then closes the box, then plays the click.
    void Press(const std::function<void()>& action);
    /// Centres a lone button; two buttons stand side by side.
    void ArrangeButtons();
};
