/*
 * Drives the fortune store through simulated clicks and checks what its pack items show against
 * the models behind them. A watched video raises a pack's count in fortuneStoreData, a full count
 * swaps the watch button for the collect button, and collecting pays the reward into itemsData and
 * sets the count back to zero. The panel follows model changes some frames later, so the tests
 * pump frames between an action and its check. Tests that play a video have to call AdsReady
 * first; without it a click ends in a logged error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/config/StoreConfigTable.h"
#include "data/model/ItemId.h"
#include "engine/ui/UiAutomation.h"
#include "framework/services/VeyAD.h"
#include "framework/ui/ToastSink.h"
#include "screens/common/UIPopMessagePanel.h"
#include "screens/store/StoreScreenFixture.h"
#include "screens/store/UIFortuneStorePanel.h"

namespace {

class UIFortuneStorePanelTest : public StoreScreenFixture {
protected:
    // Null data is a valid way to open the store; the panel then has no close action to run.
    UIFortuneStorePanel* OpenStore(UIData data = {}) {
        return Open<UIFortuneStorePanel>(UIEnums::UIFortuneStorePanel, std::move(data));
    }
    // Looks a pack up by its id, not by its position. Empty references are skipped, and null comes
    // back when no item has the id.
    StoreAdItem* ItemOf(UIFortuneStorePanel* store, int packId) {
        for (auto& item : store->storeAdItemList)
            if (item.Get() && item->id == packId) return item.Get();
        return nullptr;
    }
    // Ready and Locked each check both buttons, so they are not opposites: an item with both
    // buttons usable, or neither, fails both checks.
    static bool Ready(StoreAdItem* item) {
        return item->getButton->GetGameObject().ActiveSelf() && !item->adButton->IsEnabled();
    }
    static bool Locked(StoreAdItem* item) {
        return !item->getButton->GetGameObject().ActiveSelf() && item->adButton->IsEnabled();
    }
    /// Presses the pack's watch button and watches the video to its end.
    void WatchToTheEnd(StoreAdItem* item) {
        // A failed ASSERT here leaves just this helper, and the calling test runs on. The 1.1
        // seconds outlast the short video the fixture sets up; a longer video length needs a
        // longer run here.
        ASSERT_TRUE(eng::UiAutomation::Click(item->adButton->gameObject()));
        Frames(2);
        ASSERT_TRUE(eng::RewardedVideoService::Get().IsShowing());
        RunFor(1.1);
    }
};

TEST_F(UIFortuneStorePanelTest, ListsEveryPackWithItsRewardProgressAndTheThreeAmounts) {
    UIFortuneStorePanel* store = OpenStore();
    ASSERT_NE(store, nullptr);
    const auto& packs = StoreConfigTable::Inst()->fortuneStoreItemList;
    ASSERT_EQ(store->storeAdItemList.size(), packs.size());
    for (size_t i = 0; i < packs.size(); ++i) {
        StoreAdItem* item = store->storeAdItemList[i].Get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->id, packs[i]->id) << "table order";
        EXPECT_TRUE(Locked(item));
        EXPECT_EQ(item->mAdContent->GetText(), "已观看 0/" + std::to_string(packs[i]->adNum));
        // The tint comes from the reward item: power and life have their own colours on the panel,
        // and every other item keeps its sprite's colours through white.
        eng::Color expected = packs[i]->addItemId == ItemId::POWER  ? store->colorPower
                              : packs[i]->addItemId == ItemId::LIFE ? store->colorLife
                                                                    : eng::Color::White();
        EXPECT_EQ(item->mIcon->color, expected);
    }
    EXPECT_EQ(ItemOf(store, 1)->mContent->GetText(), "体力 ×10");
    EXPECT_EQ(ItemOf(store, 3)->mContent->GetText(), "复活卡 ×2");
    // Reads the inventory at the time of the call, so the badges are compared with the model and
    // not with fixed numbers.
    auto amount = [&](int id) { return std::to_string(models->itemsData->GetItemAmount(id)); };
    EXPECT_EQ(store->R_Enegy_PropertyItem->mText->GetText(), amount(ItemId::POWER));
    EXPECT_EQ(store->R_Refresh_PropertyItem->mText->GetText(), amount(ItemId::REFRESH));
    EXPECT_EQ(store->R_Relive_PropertyItem->mText->GetText(), amount(ItemId::LIFE));

    // Texts are there at once but sprites load later, and the sprite pointer is followed in the
    // next check.
    ASSERT_TRUE(PumpSprites(PackIcons(store->storeAdItemList)));
    EXPECT_EQ(ItemOf(store, 2)->mIcon->sprite->address, "Icon/refresh");

    // A negative amount reads "---"; the badges follow every inventory change.
    models->itemsData->IncreaseItem(ItemId::REFRESH, -100);
    // Taking 100 gives a negative amount just as long as the fixture starts with fewer than 100 of
    // this item.
    Frames(2);
    EXPECT_EQ(store->R_Refresh_PropertyItem->mText->GetText(), "---");
}

TEST_F(UIFortuneStorePanelTest, APackOfThreeAdsGoesFromTwoToThreeAndBackToZeroOnCollecting) {
    AdsReady();
    // Two of three views are recorded before the store opens, so one more video completes the
    // pack.
    models->fortuneStoreData->OnAdComplete(3);
    models->fortuneStoreData->OnAdComplete(3);
    // Taken before collecting, so the checks below measure the reward of 2 on top of whatever the
    // fixture gives.
    int lives = models->itemsData->GetItemAmount(ItemId::LIFE);
    UIFortuneStorePanel* store = OpenStore();
    StoreAdItem* pack = ItemOf(store, 3);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->mAdContent->GetText(), "已观看 2/3");
    EXPECT_TRUE(Locked(pack));

    WatchToTheEnd(pack);
    EXPECT_EQ(pack->mAdContent->GetText(), "已观看 3/3");
    EXPECT_TRUE(Ready(pack));
    // One click sound so far, from the watch button; collecting adds the second, which the last
    // line of the test counts.
    EXPECT_EQ(Heard("Audio/Click"), 1);

    RunFor(0.6);  // the video's end card goes
    ASSERT_TRUE(eng::UiAutomation::Click(pack->getButton->gameObject()));
    // Collecting has to reset the count, lock the pack again, pay the reward and refresh the
    // badge, all within these frames.
    Frames(3);
    EXPECT_EQ(pack->mAdContent->GetText(), "已观看 0/3");
    EXPECT_TRUE(Locked(pack));
    EXPECT_EQ(models->itemsData->GetItemAmount(ItemId::LIFE), lives + 2);
    EXPECT_EQ(store->R_Relive_PropertyItem->mText->GetText(), std::to_string(lives + 2));
    EXPECT_EQ(analyst->events.back(), "FortuneGet_3_zh");
    // The toast's panel is loaded on demand, so the test waits for its instance before it looks
    // for the text.
    ASSERT_TRUE(PumpUntil(engine(), [] { return UIPopMessagePanel::Inst() != nullptr; }));
    RunFor(0.2);
    EXPECT_TRUE(AnyTextReads("恭喜获得：复活卡 ×2")) << "the reward toast";
    EXPECT_EQ(Heard("Audio/Click"), 2);
}

TEST_F(UIFortuneStorePanelTest, AVideoClosedBeforeItsEndCountsNothing) {
    AdsReady();
    UIFortuneStorePanel* store = OpenStore();
    StoreAdItem* pack = ItemOf(store, 2);
    ASSERT_TRUE(eng::UiAutomation::Click(pack->adButton->gameObject()));
    Frames(2);
    // Stops well short of the video's end, so the close button is pressed on an unfinished view.
    RunFor(0.3);
    ASSERT_TRUE(eng::UiAutomation::Click(
        eng::UiAutomation::FindByName("Close", eng::RewardedVideoService::Get().Overlay())));
    Frames(3);
    EXPECT_FALSE(eng::RewardedVideoService::Get().IsShowing());
    EXPECT_EQ(pack->mAdContent->GetText(), "已观看 0/2");
    // Stronger than a count of 0: an unfinished view must not even create a record for the pack.
    EXPECT_FALSE(models->fortuneStoreData->Get(2).has_value());
}

TEST_F(UIFortuneStorePanelTest, NoVideoReadyCountsNothing) {
    UIFortuneStorePanel* store = OpenStore();  // the ad service has not initialised yet
    StoreAdItem* pack = ItemOf(store, 1);
    ASSERT_TRUE(eng::UiAutomation::Click(pack->adButton->gameObject()));
    Frames(2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "RewardedAdUnit Not Load"));
    EXPECT_EQ(pack->mAdContent->GetText(), "已观看 0/1");
}

TEST_F(UIFortuneStorePanelTest, InTheEditorWatchingCountsAtOnce) {
    UIFortuneStorePanel* store = OpenStore();
    // Switched after the store is open, so the editor path has to be picked when the button is
    // pressed, not when the panel is built.
    eng::Platform::SetCurrent(eng::RuntimePlatform::WindowsEditor);
    StoreAdItem* pack = ItemOf(store, 1);
    ASSERT_TRUE(eng::UiAutomation::Click(pack->adButton->gameObject()));
    Frames(2);
    // The view counts without any overlay being shown, which is why AdsReady is not needed here.
    EXPECT_TRUE(log.Contains("Editor 广告看完返回"));
    EXPECT_FALSE(eng::RewardedVideoService::Get().IsShowing());
    EXPECT_EQ(pack->mAdContent->GetText(), "已观看 1/1");
    EXPECT_TRUE(Ready(pack));
}

TEST_F(UIFortuneStorePanelTest, LeavingRunsTheCloseActionBeforeTheStoreFadesOut) {
    auto data = std::make_shared<UIFortuneStorePanelData>();
    bool storeStillOpen = false;
    int runs = 0;
    // Looks the store up while the callback runs. A callback that came after the store was gone
    // would leave storeStillOpen false.
    data->onCloseCallback = [&] {
        ++runs;
        storeStillOpen = UIManager::Inst()->GetPanel(UIEnums::UIFortuneStorePanel) != nullptr;
    };
    UIFortuneStorePanel* store = OpenStore(data);
    ASSERT_TRUE(eng::UiAutomation::Click(store->R_Back_Button->gameObject()));
    // One frame is enough for the callback but too short for the fade; the store is gone by the
    // end of the 0.5 seconds below.
    Frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(storeStillOpen);
    EXPECT_EQ(Heard("Audio/ClickBack"), 1);
    RunFor(0.5);
    EXPECT_EQ(UIManager::Inst()->GetPanel(UIEnums::UIFortuneStorePanel), nullptr);

    // Opened without a record (the main screen), it just closes.
    store = OpenStore();
    ASSERT_TRUE(eng::UiAutomation::Click(store->R_Back_Button->gameObject()));
    RunFor(0.5);
    EXPECT_EQ(UIManager::Inst()->GetPanel(UIEnums::UIFortuneStorePanel), nullptr);
    // Still 1: the second store must not run the close action handed to the first one.
    EXPECT_EQ(runs, 1);
}

TEST_F(UIFortuneStorePanelTest, OpeningAgainWithOtherDataKeepsOneItemPerPack) {
    UIFortuneStorePanel* store = OpenStore(std::make_shared<UIFortuneStorePanelData>());
    size_t packs = store->storeAdItemList.size();
    // Opening a panel that is already open hands the new data to the same instance, so its item
    // list is filled a second time. Items from the first filling have to be reused or removed, or
    // each pack would show twice.
    UIManager::OpenPanel(UIEnums::UIFortuneStorePanel, 1, std::make_shared<UIFortuneStorePanelData>());
    Frames(3);
    ASSERT_EQ(Panel<UIFortuneStorePanel>(UIEnums::UIFortuneStorePanel), store);
    EXPECT_EQ(store->storeAdItemList.size(), packs);
    // The scene is counted as well as the list, since an item dropped from the list could stay
    // behind as a child object.
    EXPECT_EQ(store->R_Items_RectTransform->GetGameObject().Children().size(), packs);
}

}  // namespace
