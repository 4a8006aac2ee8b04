/*
 * Fills a message panel's data with a text, an item and two callbacks, then opens the panel with
 * it.
 */
#include "game/ItemLackingDialog.h"

#include <memory>

#include "data/config/Utils.h"
#include "framework/services/VeyAD.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UILowPropertyMsgPanelData.h"
#include "framework/ui/UIManager.h"

void ItemLackingDialog::Open(int itemId, int msgLanId, std::function<void()> goOnForFree) {
    auto data = std::make_shared<UILowPropertyMsgPanelData>();
    data->msg = Utils::GetLanguage(msgLanId);
    data->itemId = itemId;
    data->toStoreCallback = [] { UIManager::OpenPanel(UIEnums::UIFortuneStorePanel, 1); };
    data->getFreeCallback = [goOnForFree = std::move(goOnForFree)] {
        // The ad callback holds its own copy of goOnForFree, so it does not depend on the panel
        // data outliving the ad.
        VeyAD::Inst()->ShowRewardedAd([goOnForFree](bool completed) {
            if (completed && goOnForFree) goOnForFree();
        });
    };
    UIManager::OpenPanel(UIEnums::UILowPropertyMsgPanel, 1, data);
}
