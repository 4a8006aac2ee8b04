/*
 * Draws the store screens into an offscreen picture and checks them by the colour of a few sampled
 * pixels. Each test first sets the inventory and the watched counts in the models, then opens
 * panels, pumps until the icons are loaded and lets some time run. The frame has to be rendered
 * after all that and before the pixels are read, because the samples come from the frame last
 * drawn. The picture is saved at the end of each test, so a failed EXPECT still leaves one to look
 * at, while a failed ASSERT does not.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/model/ItemId.h"
#include "engine/ui/UiAutomation.h"
#include "screens/store/StoreScreenFixture.h"
#include "screens/store/UIFortuneStorePanel.h"
#include "screens/store/UILowPropertyMsgPanel.h"
#include "support/OffscreenScreenFixture.h"

namespace {

/// The fortune store, the item-lacking dialog and a rewarded video drawn offscreen at 540x960; the pictures
/// go to <build>/test-output/.
class StoreScreensRenderTest : public OffscreenScreenFixture<StoreScreenFixture> {
protected:
    /// A store with one pack ready to collect and one half watched.
    UIFortuneStorePanel* StoreWithProgress() {
        models->itemsData->IncreaseItem(ItemId::POWER, 15);
        models->itemsData->IncreaseItem(ItemId::REFRESH, 3);
        models->itemsData->IncreaseItem(ItemId::LIFE, 2);
        // Pack 1 needs one view, so this makes it ready to collect; pack 3 needs three, so the two
        // calls below leave it at 2/3. The counts are set before the store opens, so its items are
        // built from them.
        models->fortuneStoreData->OnAdComplete(1);
        models->fortuneStoreData->OnAdComplete(3);
        models->fortuneStoreData->OnAdComplete(3);
        auto* store = Open<UIFortuneStorePanel>(UIEnums::UIFortuneStorePanel);
        // Icons arrive some frames after the panel does; without this wait the picture could show
        // cards with no icon.
        EXPECT_TRUE(PumpSprites(PackIcons(store->storeAdItemList)));
        RunFor(0.4);
        return store;
    }
};

TEST_F(StoreScreensRenderTest, FortuneStoreShowsBadgesAndPackCards) {
    UIFortuneStorePanel* store = StoreWithProgress();
    ASSERT_NE(store, nullptr);
    host_->RenderFrame();
    // The list keeps the table's order, so index 0 is pack 1 (ready) and index 2 is pack 3 (still
    // locked).
    StoreAdItem* ready = store->storeAdItemList[0].Get();
    StoreAdItem* locked = store->storeAdItemList[2].Get();
    // The gold collect face on the ready pack, the vermilion watch face on the locked one, cream cards.
    eng::RenderColor gold = PixelIn(ready->getButton->GetGameObject().Find("Face"), 0.15f, 0.5f);
    EXPECT_TRUE(Near(gold, {0xD0, 0x92, 0x2B, 255}, 16))
        << int(gold.r) << "," << int(gold.g) << "," << int(gold.b);
    EXPECT_TRUE(Near(PixelIn(locked->adButton->GetGameObject().Find("Face"), 0.15f, 0.5f),
                     {0xB5, 0x43, 0x2F, 255}, 16));
    eng::RenderColor card = PixelIn(locked->gameObject(), 0.45f, 0.9f);
    EXPECT_TRUE(Near(card, {0xFF, 0xF7, 0xE5, 255}, 10))
        << int(card.r) << "," << int(card.g) << "," << int(card.b);
    EXPECT_GT(CenterOf(store->R_Enegy_PropertyItem->mIcon->gameObject()).a, 0);
    Save("fortune-store.png");
}

TEST_F(StoreScreensRenderTest, ItemLackingDialogSitsOverTheScreenBelow) {
    // Opened just to have a page under the dialog; the dimming check below needs something to dim.
    StoreWithProgress();
    auto data = std::make_shared<UILowPropertyMsgPanelData>();
    data->msg = "复活卡不足，无法继续挑战";
    data->itemId = ItemId::LIFE;
    auto* dialog = Open<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel, data);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(PumpSprites({dialog->R_PropertyIcon_Image.Get()}));
    RunFor(0.3);
    host_->RenderFrame();
    EXPECT_TRUE(Near(PixelIn(dialog->R_GetFree_CommonButton->GetGameObject().Find("Face"), 0.9f, 0.5f),
                     {0xB5, 0x43, 0x2F, 255}, 16));
    // The point lies close to the left edge, outside the dialog. Red has to fall below 242 - 40 =
    // 202, so a page shown at full brightness fails.
    EXPECT_LT(Device().PixelAt(6, 900).r, 0xF2 - 40) << "the page below is dimmed";
    Save("low-property-dialog.png");
}

TEST_F(StoreScreensRenderTest, RewardedVideoCoversEveryScreen) {
    AdsReady();
    UIFortuneStorePanel* store = StoreWithProgress();
    // Set before the click, so that the video which then starts takes this length. After 6.6
    // seconds 8.4 are left, and the countdown shows that rounded up, as 9.
    eng::RewardedVideoService::Get().Settings().videoSeconds = 15;  // the shipped length
    ASSERT_TRUE(eng::UiAutomation::Click(store->storeAdItemList[1]->adButton->gameObject()));
    Frames(2);
    ASSERT_TRUE(eng::RewardedVideoService::Get().IsShowing());
    RunFor(6.6);  // three lines are in, the countdown still runs
    host_->RenderFrame();
    EXPECT_LT(Device().PixelAt(6, 6).r, 0x40) << "the ink backdrop over the store";
    EXPECT_EQ(eng::UiAutomation::ReadText(
                  eng::UiAutomation::FindByName("Countdown", eng::RewardedVideoService::Get().Overlay())),
              "9");
    EXPECT_FALSE(eng::UiAutomation::IsHittable(store->R_Back_Button->gameObject()))
        << "nothing below takes input";
    Save("rewarded-video.png");
}

}  // namespace
