/*
 * Shows a pack by joining its config row with the player's ad progress, and passes the two button
 * presses on to the fortune-store model. Neither press redraws the item: the new count appears
 * when SetData or Refresh runs again.
 */
#include "screens/store/StoreAdItem.h"

#include "data/config/ItemConfigTable.h"
#include "data/config/StoreConfigTable.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "engine/core/Log.h"
#include "framework/core/VeyUtils.h"
#include "framework/services/AnalyticsEvents.h"
#include "framework/services/AudioController.h"
#include "framework/services/VeyAD.h"
#include "framework/services/VeyAnalyst.h"

namespace {

void PlayClick() {
    if (auto* audio = AudioController::GetInstance()) audio->PlayAudio(Click);
}

}  // namespace

void StoreAdItem::Start() {
    if (auto* b = adButton.Get()) b->onClick.AddListener([this] { OnWatch(); });
    if (auto* b = getButton.Get()) b->onClick.AddListener([this] { OnCollect(); });
}

void StoreAdItem::SetData(int packId) {
    id = packId;
    auto row = StoreConfigTable::Inst()->Get(id);
    // The id is already replaced here, while the widgets keep what they showed before.
    if (!row) {
        eng::Log::Error("StoreAdItem: no store row {0}", id);
        return;
    }
    auto progress = GameModels::Inst()->fortuneStoreData->Get(id);
    // A pack has no progress entry until its first ad, which counts as 0.
    int watched = progress ? progress->watchedAdNum : 0;
    if (auto icon = ItemConfigTable::Inst()->GetIcon(row->addItemId))
        SpriteLoads::LoadInto(mIcon, *icon, iconRequest_);
    if (auto* t = mContent.Get()) t->SetText(Utils::FormatLanguage(row->desLanId, row->addItemNum));
    if (auto* t = mAdContent.Get()) t->SetText(Utils::FormatLanguage(10033, watched, row->adNum));
    // With adNum 3, a count of 2 hides the collect button and enables watching; 3 or more shows it
    // and disables watching.
    bool ready = watched >= row->adNum;
    if (auto* b = getButton.Get()) b->GetGameObject().SetActive(ready);
    if (auto* b = adButton.Get()) b->SetEnabled(!ready);
}

void StoreAdItem::OnWatch() {
    // The callback captures the pack number instead of this item, so the reward reaches the right
    // pack even if the item is gone when the video ends.
    int pack = id;
    if (VeyUtils::IsRuntimeEditor()) {
        eng::Log::Info("Editor 广告看完返回");
        GameModels::Inst()->fortuneStoreData->OnAdComplete(pack);
    } else {
        VeyAD::Inst()->ShowRewardedAd([pack](bool completed) {
            if (completed) GameModels::Inst()->fortuneStoreData->OnAdComplete(pack);
        });
    }
    PlayClick();
}

void StoreAdItem::OnCollect() {
    GameModels::Inst()->fortuneStoreData->GetFortune(id);
    PlayClick();
    VeyAnalyst::Inst()->TrackEvent(
        AnalyticsEvents::Name(AnalyticsEvents::FortuneGet, id, AnalyticsEvents::Lang()));
}
