/*
 * Builds a vertical list of pack items from the store table and shows the held amounts of three
 * items. Opening reads the caller's record and rebuilds the list from nothing; after that, events
 * update it in place. A change of the ad count refreshes the live pack items, and a change of the
 * items rewrites only the amounts, so neither needs a rebuild.
 */
#include "screens/store/UIFortuneStorePanel.h"

#include "data/config/StoreConfigTable.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventID.h"
#include "framework/services/AudioController.h"

void UIFortuneStorePanel::OnAfterInitCompos() {
    R_Back_Button->onClick.AddListener([this] { OnBack(); });
    RegisterEvent(EventID::OnItemsDataChanged);
    RegisterEvent(EventID::OnFortuneStoreAdNumChanged);
}

void UIFortuneStorePanel::OnOpen() {
    uiData = GetData().As<UIFortuneStorePanelData>();
    OnRefreshUI();
}

void UIFortuneStorePanel::OnRefreshUI() {
    // Opened again with other data: the items of the first opening go, so each pack shows once.
    for (auto& item : storeAdItemList)
        if (auto* live = item.Get()) eng::GameObject::Destroy(live->gameObject());
    storeAdItemList.clear();

    eng::GameObject* templ = storeAdItemTemplate.Get();
    eng::RectTransform* parent = R_Items_RectTransform.Get();
    if (templ) {
        const auto& packs = StoreConfigTable::Inst()->fortuneStoreItemList;
        for (size_t i = 0; i < packs.size(); ++i) {
            eng::GameObject* copy = eng::LayoutLoader::Copy(templ, parent->gameObject(), false);
            copy->SetActive(true);
            // With the default spacing of 250, the first three rows land at 0, -250 and -500.
            if (auto* rt = eng::RectTransform::Of(copy))
                rt->anchoredPosition.y = -itemSpacing * static_cast<float>(i);
            auto* item = copy->GetComponent<StoreAdItem>();
            if (!item) continue;
            item->SetData(packs[i]->id);
            storeAdItemList.emplace_back(item);
            if (auto* icon = item->mIcon.Get()) {
                // The tint follows the item the pack adds; a pack of another item gets no tint
                // here.
                if (packs[i]->addItemId == ItemId::POWER) icon->color = colorPower;
                if (packs[i]->addItemId == ItemId::LIFE) icon->color = colorLife;
            }
        }
        // The list scrolls when the packs are taller than its view.
        parent->sizeDelta.y = itemSpacing * static_cast<float>(packs.size());
    }
    RefreshAmounts();
}

void UIFortuneStorePanel::RefreshAmounts() {
    ItemsData* items = GameModels::Inst()->itemsData.get();
    auto show = [items](const eng::Ref<PropertyItem>& badge, int item) {
        if (auto* b = badge.Get()) b->SetText(PropertyItem::AmountText(items->GetItemAmount(item)));
    };
    show(R_Enegy_PropertyItem, ItemId::POWER);
    show(R_Refresh_PropertyItem, ItemId::REFRESH);
    show(R_Relive_PropertyItem, ItemId::LIFE);
}

void UIFortuneStorePanel::OnEvent(int eventId, VeyEventParam*) {
    if (eventId == EventID::OnFortuneStoreAdNumChanged) {
        for (auto& item : storeAdItemList)
            if (auto* live = item.Get()) live->Refresh();
    } else if (eventId == EventID::OnItemsDataChanged) {
        RefreshAmounts();
    }
}

void UIFortuneStorePanel::OnBack() {
    // The callback runs before the panel closes, the reverse of the order in
    // UILowPropertyMsgPanel::Press.
    if (uiData && uiData->onCloseCallback) uiData->onCloseCallback();
    CloseSelf();
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(ClickBack);
}
