/*
 * Draws the hub from the shared game models and configuration tables and wires its buttons to
 * modes and panels. OnAfterInitCompos attaches the handlers and subscribes to two events. After
 * that, opening the panel or a change of items redraws everything, while leaving a rank game
 * redraws just the prices. No amounts or prices are cached here; each refresh reads them again.
 */
#include "screens/home/UIMainPanel.h"

#include "data/config/GameModeConfigTable.h"
#include "data/config/ItemConfigTable.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "framework/core/EventID.h"
#include "framework/services/AudioController.h"
#include "framework/ui/UIEnums.h"
#include "framework/ui/UIManager.h"
#include "screens/common/PropertyItem.h"
#include "screens/home/HomeActions.h"

namespace {

void PlayClick() {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(Click);
}

// Shows a price and its item's icon on a badge; an item without an icon keeps the icon it had.
void ShowPrice(PropertyItem* badge, const std::string& price, int itemId, eng::Color tint) {
    if (!badge) return;
    badge->SetText(price);
    // The tint applies at once, while the icon set below appears when its sprite has loaded.
    if (auto* icon = badge->mIcon.Get()) icon->color = tint;
    std::string address = ItemConfigTable::Inst()->GetIcon(itemId).value_or("");
    if (!address.empty()) badge->SetIcon(address);
}

}  // namespace

void UIMainPanel::OnAfterInitCompos() {
    // Both helpers skip a button the layout lacks and play the click after the action; they differ
    // in the button class they accept.
    auto onClick = [](CommonButton* button, std::function<void()> action) {
        if (button)
            button->onClick.AddListener([action] {
                action();
                PlayClick();
            });
    };
    auto onPress = [](eng::Button* button, std::function<void()> action) {
        if (button)
            button->onClick.AddListener([action] {
                action();
                PlayClick();
            });
    };
    onClick(R_SoloPlay_CommonButton.Get(), [] { UIManager::OpenPanel(UIEnums::UISoloLevelPanel, 1); });
    onClick(R_RankPlay_CommonButton.Get(), [] { HomeActions::EnterRank(); });
    onClick(R_MatchPlay_CommonButton.Get(), [] { HomeActions::EnterMatch(); });
    onPress(R_Rank_Button.Get(), [] { HomeActions::OpenLeaderboards(); });
    onPress(R_Fortune_Button.Get(), [] { UIManager::OpenPanel(UIEnums::UIFortuneStorePanel, 1); });
    onPress(R_Setting_Button.Get(), [] { UIManager::OpenPanel(UIEnums::UISettingPanel, 1); });
    // R_Store_Button has no action at all.
    RegisterEvent(EventID::OnItemsDataChanged);
    // Leaving a rank game can change whether the last one counts as dead, which decides the price
    // on the rank badge.
    RegisterEvent(EventID::OnRankPlayGameExit);
}

void UIMainPanel::OnOpen() {
    OnRefreshUI();
}

void UIMainPanel::OnRefreshUI() {
    R_PlayerName_Text->text = GameModels::Inst()->playerData->name;
    RefreshPriceBadges();
    RefreshItemAmounts();
}

// The event parameter is not needed, since the refresh methods read the current state from the
// models.
void UIMainPanel::OnEvent(int eventId, VeyEventParam*) {
    if (eventId == EventID::OnItemsDataChanged) OnRefreshUI();
    if (eventId == EventID::OnRankPlayGameExit) RefreshPriceBadges();
}

void UIMainPanel::RefreshPriceBadges() {
    auto* modes = GameModeConfigTable::Inst();
    // Rows 1001 and 1002 hold the entry costs of rank and match. A missing row leaves its badge as
    // it was, except that the rank badge can still show the life price.
    auto rank = modes->Get(1001);
    auto match = modes->Get(1002);
    // A dead last game comes first and shows a fixed "-1" with the LIFE icon, whatever the table
    // says. Otherwise a configured amount of 5 reads "-5" with the icon of the configured item.
    if (GameModels::Inst()->gamesData->rankGameData->lastGameIsDead()) {
        ShowPrice(R_RankPlay_PropertyItem.Get(), "-1", ItemId::LIFE, colorLife);
    } else if (rank) {
        ShowPrice(R_RankPlay_PropertyItem.Get(), "-" + std::to_string(rank->consumeItemAmount),
                  rank->consumeItemId, colorPower);
    }
    if (match)
        ShowPrice(R_MatchPlay_PropertyItem.Get(), "-" + std::to_string(match->consumeItemAmount),
                  match->consumeItemId, colorPower);
}

void UIMainPanel::RefreshItemAmounts() {
    ItemsData* items = GameModels::Inst()->itemsData.get();
    auto show = [items](PropertyItem* badge, int itemId) {
        // An amount of 0 shows as "0"; a negative one shows as "---".
        if (badge) badge->SetText(PropertyItem::AmountText(items->GetItemAmount(itemId)));
    };
    show(R_Enegy_PropertyItem.Get(), ItemId::POWER);
    show(R_Refresh_PropertyItem.Get(), ItemId::REFRESH);
    show(R_Relive_PropertyItem.Get(), ItemId::LIFE);
}
