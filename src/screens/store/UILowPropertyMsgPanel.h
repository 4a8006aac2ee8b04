#pragma once
#include <functional>
#include <memory>

#include "framework/ui/UILowPropertyMsgPanelData.h"
#include "panels/UILowPropertyMsgPanelBase.h"
#include "screens/common/SpriteLoads.h"

/// The item-lacking dialog: the message, the item and how many are held, and three ways out (the fortune
/// store, one free use for a rewarded video, close). Each button closes the dialog first, then runs its
/// action.
class UILowPropertyMsgPanel : public UILowPropertyMsgPanelBase {
public:
    std::shared_ptr<UILowPropertyMsgPanelData> uiData;

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnRefreshUI() override;

private:
    /// Closes, then runs the action when set, then plays the click.
    void Press(std::function<void()> UILowPropertyMsgPanelData::*action);

    SpriteLoads::Slot iconRequest_ = SpriteLoads::NewSlot();
};
