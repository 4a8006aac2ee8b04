#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "framework/ui/UIFortuneStorePanelData.h"
#include "panels/UIFortuneStorePanelBase.h"
#include "screens/store/StoreAdItem.h"

/// The fortune store: one item per pack earned by rewarded videos, and the amounts of the three items.
class UIFortuneStorePanel : public UIFortuneStorePanelBase {
public:
    /// Template of one pack item (kept inactive in the layout).
    eng::Ref<eng::GameObject> storeAdItemTemplate;
    /// Icon tints of LIFE and POWER packs.
    eng::Color colorLife = eng::Color::White();
    eng::Color colorPower = eng::Color::White();
    /// Vertical distance between two pack items.
    float itemSpacing = 250;

    /// The items made, in creation order.
    std::vector<eng::Ref<StoreAdItem>> storeAdItemList;
    /// The record the store was opened with (none from the main screen).
    std::shared_ptr<UIFortuneStorePanelData> uiData;

protected:
    void OnAfterInitCompos() override;
    void OnOpen() override;
    void OnRefreshUI() override;
    void OnEvent(int eventId, VeyEventParam* eventParam) override;

private:
    void OnBack();
    void RefreshAmounts();
};
