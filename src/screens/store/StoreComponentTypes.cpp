/*
 * Makes the store widgets and panels known to the component registry under text names, together
 * with the members that can be filled in by name. The registry is shared, so RegisterAll adds to
 * whatever other code registers there. The names are plain strings: renaming a class or member in
 * C++ does not change them.
 */
#include "screens/store/StoreComponentTypes.h"

#include "engine/ui/ComponentRegistry.h"
#include "framework/ui/FrameworkComponentTypes.h"
#include "screens/common/PropertyItem.h"
#include "screens/store/StoreAdItem.h"
#include "screens/store/StoreItem.h"
#include "screens/store/UIFortuneStorePanel.h"
#include "screens/store/UILowPropertyMsgPanel.h"
#include "screens/store/UIStorePanel.h"

void StoreComponentTypes::RegisterAll() {
    auto& r = eng::ComponentRegistry::Get();
    r.Register<PropertyItem>("PropertyItem")
        .Field("mText", &PropertyItem::mText)
        .Field("mIcon", &PropertyItem::mIcon);
    // Only the widget references are listed. The pack id is left out because SetData supplies it
    // at run time.
    r.Register<StoreAdItem>("StoreAdItem")
        .Field("mIcon", &StoreAdItem::mIcon)
        .Field("mContent", &StoreAdItem::mContent)
        .Field("mAdContent", &StoreAdItem::mAdContent)
        .Field("adButton", &StoreAdItem::adButton)
        .Field("getButton", &StoreAdItem::getButton);
    r.Register<StoreItem>("StoreItem")
        .Field("mItemIcon", &StoreItem::mItemIcon)
        .Field("mDesText", &StoreItem::mDesText)
        .Field("mPriceText", &StoreItem::mPriceText);
    // PanelFields receives the new registration and returns one that takes further fields, so the
    // panel's own members can be chained on. The two panels below add none of their own.
    FrameworkComponentTypes::PanelFields(r.Register<UIFortuneStorePanel>("UIFortuneStorePanel"))
        .Field("storeAdItemTemplate", &UIFortuneStorePanel::storeAdItemTemplate)
        .Field("colorLife", &UIFortuneStorePanel::colorLife)
        .Field("colorPower", &UIFortuneStorePanel::colorPower)
        .Field("itemSpacing", &UIFortuneStorePanel::itemSpacing);
    FrameworkComponentTypes::PanelFields(r.Register<UILowPropertyMsgPanel>("UILowPropertyMsgPanel"));
    FrameworkComponentTypes::PanelFields(r.Register<UIStorePanel>("UIStorePanel"));
}
