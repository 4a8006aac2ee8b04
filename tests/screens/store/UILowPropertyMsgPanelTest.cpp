/*
 * Checks the dialog shown when an item runs short: its texts and icon, and what each of its three
 * buttons does. The order matters throughout: a button first starts closing the dialog and then
 * runs the action from the data record, so an action can open another panel or a video without the
 * dialog in its way. Record builds data whose actions write to the shared list ran, and the tests
 * compare that list after a click. A test that needs other behaviour replaces one action before
 * the dialog is opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/model/ItemId.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiAutomation.h"
#include "screens/store/StoreScreenFixture.h"
#include "screens/store/UIFortuneStorePanel.h"
#include "screens/store/UILowPropertyMsgPanel.h"

namespace {

class UILowPropertyMsgPanelTest : public StoreScreenFixture {
protected:
    /// A record whose three actions note, each, whether the dialog was already closing when it ran.
    std::shared_ptr<UILowPropertyMsgPanelData> Record(int itemId) {
        // The message is the same whatever the item, so tests for other items should not read a
        // meaning into it. The actions capture the fixture, which outlives the dialog's use of
        // them.
        auto d = std::make_shared<UILowPropertyMsgPanelData>();
        d->msg = "复活卡不足，无法继续挑战";
        d->itemId = itemId;
        d->toStoreCallback = [this] { Ran("store"); };
        d->getFreeCallback = [this] { Ran("free"); };
        d->closeCallback = [this] { Ran("close"); };
        return d;
    }
    UILowPropertyMsgPanel* OpenDialog(std::shared_ptr<UILowPropertyMsgPanelData> data) {
        return Open<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel, std::move(data));
    }
    // Called from inside an action to note the dialog's state at that moment. A dialog that is
    // gone, or whose raycaster is switched off, counts as closing; one without a raycaster counts
    // as open.
    void Ran(const std::string& which) {
        auto* dialog = Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel);
        auto* raycaster = dialog ? dialog->GetGameObject().GetComponent<eng::GraphicRaycaster>() : nullptr;
        bool closing = !dialog || (raycaster && !raycaster->IsEnabled());
        ran.push_back(which + (closing ? " after closing" : " while open"));
    }
    std::vector<std::string> ran;
};

TEST_F(UILowPropertyMsgPanelTest, ShowsTheMessageTheItemAndHowManyAreHeld) {
    int held = models->itemsData->GetItemAmount(ItemId::LIFE);
    UILowPropertyMsgPanel* dialog = OpenDialog(Record(ItemId::LIFE));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->R_Msg_Text->GetText(), "复活卡不足，无法继续挑战");
    EXPECT_EQ(dialog->R_Remaining_Text->GetText(), "当前拥有：" + std::to_string(held));
    EXPECT_EQ(dialog->R_Store_CommonButton->mLabel->GetText(), "去福利商店");
    EXPECT_EQ(dialog->R_GetFree_CommonButton->mLabel->GetText(), "看视频免费使用");
    // The sprite loads after the dialog opens, and its address can be read once it is there.
    ASSERT_TRUE(PumpSprites({dialog->R_PropertyIcon_Image.Get()}));
    EXPECT_EQ(dialog->R_PropertyIcon_Image->sprite->address, "Icon/life");
    EXPECT_NE(dialog->R_Ad, nullptr);
}

TEST_F(UILowPropertyMsgPanelTest, EachButtonClosesTheDialogFirstThenRunsItsOwnAction) {
    struct Case {
        const char* button;
        const char* action;
    };
    // The three rounds share one fixture, so the list is cleared and the sound count taken afresh
    // in each. Every round opens the dialog again, because the round before ended by closing it.
    for (Case c : {Case{"store", "store"}, Case{"free", "free"}, Case{"close", "close"}}) {
        SCOPED_TRACE(c.button);
        ran.clear();
        int clicks = Heard("Audio/Click");
        UILowPropertyMsgPanel* dialog = OpenDialog(Record(ItemId::POWER));
        ASSERT_NE(dialog, nullptr);
        // Looked up after opening, as the button objects belong to the dialog just opened.
        eng::GameObject* button =
            std::string(c.button) == "store"  ? dialog->R_Store_CommonButton->gameObject()
            : std::string(c.button) == "free" ? dialog->R_GetFree_CommonButton->gameObject()
                                              : dialog->R_Close_Button->gameObject();
        ASSERT_TRUE(eng::UiAutomation::Click(button));
        Frames(1);
        // Comparing the whole list shows that the right action ran, that it ran once, and that
        // neither of the other two did. One frame after the click the dialog may still be fading,
        // so its absence is checked later.
        EXPECT_EQ(ran, std::vector<std::string>{std::string(c.action) + " after closing"});
        EXPECT_EQ(Heard("Audio/Click"), clicks + 1);
        RunFor(0.5);
        EXPECT_EQ(UIManager::Inst()->GetPanel(UIEnums::UILowPropertyMsgPanel), nullptr);
    }
}

TEST_F(UILowPropertyMsgPanelTest, TheStoreButtonOpensTheFortuneStoreAfterTheDialogCloses) {
    auto data = Record(ItemId::REFRESH);
    // Replaces the recording action with one that really opens the store, while the dialog is
    // still on its way out.
    data->toStoreCallback = [] { UIManager::OpenPanel(UIEnums::UIFortuneStorePanel, 1); };
    UILowPropertyMsgPanel* dialog = OpenDialog(data);
    ASSERT_TRUE(eng::UiAutomation::Click(dialog->R_Store_CommonButton->gameObject()));
    Frames(1);
    // The store is loaded in steps, so the test pumps until loading is done before it asks for the
    // panel.
    ASSERT_TRUE(PumpLoaded());
    RunFor(0.5);
    EXPECT_EQ(UIManager::Inst()->GetPanel(UIEnums::UILowPropertyMsgPanel), nullptr);
    auto* store = Panel<UIFortuneStorePanel>(UIEnums::UIFortuneStorePanel);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->storeAdItemList.empty());
}

TEST_F(UILowPropertyMsgPanelTest, AMissingActionIsSkippedAndTheDialogStillCloses) {
    auto data = Record(ItemId::LIFE);
    // Calling an empty std::function throws std::bad_function_call, so the dialog has to test the
    // action before it runs it. The other two actions stay set, and the empty list below shows
    // that none of them steps in.
    data->getFreeCallback = nullptr;
    UILowPropertyMsgPanel* dialog = OpenDialog(data);
    ASSERT_TRUE(eng::UiAutomation::Click(dialog->R_GetFree_CommonButton->gameObject()));
    RunFor(0.5);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(UIManager::Inst()->GetPanel(UIEnums::UILowPropertyMsgPanel), nullptr);
}

TEST_F(UILowPropertyMsgPanelTest, AFreeUseThatWatchesAVideoGoesOnOnlyForACompletedView) {
    AdsReady();
    auto data = Record(ItemId::POWER);
    std::vector<bool> outcome;
    // Captures outcome by reference, so the video has to finish within this test.
    data->getFreeCallback = [&] { VeyAD::Inst()->ShowRewardedAd([&](bool ok) { outcome.push_back(ok); }); };
    UILowPropertyMsgPanel* dialog = OpenDialog(data);
    ASSERT_TRUE(eng::UiAutomation::Click(dialog->R_GetFree_CommonButton->gameObject()));
    Frames(2);
    ASSERT_TRUE(eng::RewardedVideoService::Get().IsShowing()) << "the video covers every screen";
    RunFor(1.1);
    // Exactly one true: a view reported twice, or also reported as failed, would make the list
    // differ.
    EXPECT_EQ(outcome, std::vector<bool>{true});
}

}  // namespace
