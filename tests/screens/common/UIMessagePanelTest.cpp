/*
 * Drives the message box through its real opening path and checks what it shows, what its buttons
 * run and how it goes away. Record builds the message and labels, Open hands them to UIManager and
 * returns the loaded panel, and the tests then press buttons through UiAutomation. Frames steps
 * single frames while RunFor lets time pass, which separates what happens at the press from what
 * happens during the fade. Presses come after a short RunFor because the buttons must have started
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "screens/common/UIMessagePanel.h"
#include "support/ScreenFixture.h"

namespace {

class UIMessagePanelTest : public ScreenFixture {
protected:
    // Returns the panel after loading has finished and one more frame has run. The load check is
    // an EXPECT, so a failed load does not stop here and the result can be null.
    UIMessagePanel* Open(std::shared_ptr<UIMessagePanelData> data) {
        UIManager::OpenPanel(UIEnums::UIMessagePanel, 1, data);
        EXPECT_TRUE(PumpLoaded());
        Frames(1);
        return Panel<UIMessagePanel>(UIEnums::UIMessagePanel);
    }
    static std::shared_ptr<UIMessagePanelData> Record(std::string msg, std::string confirm,
                                                      std::string cancel) {
        auto d = std::make_shared<UIMessagePanelData>();
        d->msg = std::move(msg);
        d->confirmText = std::move(confirm);
        d->cancelText = std::move(cancel);
        return d;
    }
};

TEST_F(UIMessagePanelTest, ShowsTheMessageAndOnlyTheButtonsWithALabel) {
    struct Case {
        const char* confirm;
        const char* cancel;
        bool confirmShown, cancelShown;
    };
    // An empty label hides its button. The four cases cover confirm alone, no button, both and
    // cancel alone, so each label is tested empty and filled.
    for (const Case& c : {Case{"重试", "", true, false}, Case{"", "", false, false},
                          Case{"更新", "稍后", true, true}, Case{"", "关闭", false, true}}) {
        SCOPED_TRACE(std::string(c.confirm) + "/" + c.cancel);
        UIMessagePanel* box = Open(Record("网络连接失败", c.confirm, c.cancel));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->R_Msg_Text->text, "网络连接失败");
        EXPECT_EQ(box->R_Confirm_CommonButton->GetGameObject().ActiveSelf(), c.confirmShown);
        EXPECT_EQ(box->R_Cancel_CommonButton->GetGameObject().ActiveSelf(), c.cancelShown);
        if (c.confirmShown) {
            EXPECT_EQ(box->R_Confirm_CommonButton->mLabel->text, c.confirm);
        }
        if (c.cancelShown) {
            EXPECT_EQ(box->R_Cancel_CommonButton->mLabel->text, c.cancel);
        }
        // A lone button sits in the middle; two stand side by side, cancel on the left.
        auto x = [](CommonButton* b) { return eng::RectTransform::Of(b->gameObject())->anchoredPosition.x; };
        if (c.confirmShown && !c.cancelShown) {
            EXPECT_FLOAT_EQ(x(box->R_Confirm_CommonButton.Get()), 0);
        }
        if (c.confirmShown && c.cancelShown) {
            EXPECT_LT(x(box->R_Cancel_CommonButton.Get()), x(box->R_Confirm_CommonButton.Get()));
        }
        // The box is closed at the end of each round so the next one opens it afresh with its own
        // record.
        UIManager::ClosePanel(UIEnums::UIMessagePanel, 1);
        Frames(1);
    }
    // One opening sound for each of the four cases, including the one without buttons.
    EXPECT_EQ(Heard("Audio/MessagePanelOpen"), 4);
}

TEST_F(UIMessagePanelTest, ConfirmRunsItsActionThenFadesOutThenClicks) {
    std::vector<std::string> order;
    auto data = Record("有新版本 1.2", "更新", "稍后");
    // Declared before the callback because the callback captures it by reference. It is null until
    // Open returns, which is before the press that runs the action.
    UIMessagePanel* box = nullptr;
    data->confirmCallback = [&] {
        order.push_back("confirm");
        // Still fully shown and taking input when the action runs; no click yet.
        EXPECT_FLOAT_EQ(box->transGroup->alpha, 1.0f);
        EXPECT_TRUE(box->GetGameObject().GetComponent<eng::GraphicRaycaster>()->IsEnabled());
        EXPECT_EQ(Heard("Audio/Click"), 0);
    };
    data->cancelCallback = [&] { order.push_back("cancel"); };
    box = Open(data);
    ASSERT_NE(box, nullptr);
    // The raw pointer cannot tell that the box was destroyed. The Ref can, and it tests false at
    // the end.
    eng::Ref<UIMessagePanel> boxRef(box);
    RunFor(0.2);  // the buttons start taking presses once started

    ASSERT_TRUE(eng::UiAutomation::Click(box->R_Confirm_CommonButton->gameObject()));
    Frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"confirm"});
    EXPECT_EQ(Heard("Audio/Click"), 1);
    // Input is cut off as soon as the press is handled, although the box is still in the queue, so
    // a second press during the fade cannot run the action again.
    EXPECT_FALSE(box->GetGameObject().GetComponent<eng::GraphicRaycaster>()->IsEnabled());
    EXPECT_EQ(manager->uiQueue().size(), 1u);  // fading out
    // By 0.35 s the fade is over and the box has left the queue and been destroyed.
    RunFor(0.35);
    EXPECT_TRUE(manager->uiQueue().empty());
    EXPECT_FALSE(boxRef);
}

TEST_F(UIMessagePanelTest, CancelRunsOnlyItsActionAndAMissingActionStillCloses) {
    int confirms = 0, cancels = 0;
    auto data = Record("确定退出吗？", "退出", "取消");
    data->confirmCallback = [&] { ++confirms; };
    data->cancelCallback = [&] { ++cancels; };
    UIMessagePanel* box = Open(data);
    RunFor(0.2);
    eng::UiAutomation::Click(box->R_Cancel_CommonButton->gameObject());
    Frames(1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 0);
    // The cancel path closes the box as the confirm path does, so the queue has to be empty before
    // the next box is opened.
    RunFor(0.4);
    EXPECT_TRUE(manager->uiQueue().empty());

    // This record sets neither callback, so the press has nothing to run and must still close the
    // box.
    box = Open(Record("没有动作", "好", ""));
    RunFor(0.2);
    eng::UiAutomation::Click(box->R_Confirm_CommonButton->gameObject());
    RunFor(0.4);
    EXPECT_TRUE(manager->uiQueue().empty());
}

TEST_F(UIMessagePanelTest, ReopeningWithANewRecordUpdatesTheSameBox) {
    UIMessagePanel* first = Open(Record("第一条", "好", ""));
    auto second = Record("第二条", "知道了", "取消");
    // Opened directly, without closing the first box, so the second request meets a live panel.
    UIManager::OpenPanel(UIEnums::UIMessagePanel, 1, second);
    Frames(1);
    // The same pointer shows that the open box took the new record instead of a second box being
    // created.
    EXPECT_EQ(Panel<UIMessagePanel>(UIEnums::UIMessagePanel), first);
    EXPECT_EQ(first->uiData, second);
    EXPECT_EQ(first->R_Msg_Text->text, "第二条");
    EXPECT_EQ(first->R_Confirm_CommonButton->mLabel->text, "知道了");
    EXPECT_TRUE(first->R_Cancel_CommonButton->GetGameObject().ActiveSelf());
    // Reopening plays the opening sound again, even though the box was already there.
    EXPECT_EQ(Heard("Audio/MessagePanelOpen"), 2);
}

TEST_F(UIMessagePanelTest, ANewMessageWhileTheBoxFadesOutKeepsTheBoxOpen) {
    // From the action itself (a retry that fails at once) and from a moment later (during the fade).
    for (bool fromAction : {true, false}) {
        SCOPED_TRACE(fromAction);
        auto retry = Record("仍然无法连接", "重试", "");
        auto first = Record("网络连接失败", "重试", "");
        // Here the new message is requested inside the confirm action, before the box begins to
        // fade.
        if (fromAction)
            first->confirmCallback = [&] { UIManager::OpenPanel(UIEnums::UIMessagePanel, 1, retry); };
        UIMessagePanel* box = Open(first);
        RunFor(0.2);
        eng::UiAutomation::Click(box->R_Confirm_CommonButton->gameObject());
        Frames(1);
        if (!fromAction) {
            // 0.1 s after the press the box is still fading, since the fade ends within 0.35 s.
            RunFor(0.1);
            UIManager::OpenPanel(UIEnums::UIMessagePanel, 1, retry);
        }
        // Longer than the whole fade. If the close begun by the press still ran to its end, the
        // box would be gone by now.
        RunFor(0.5);
        ASSERT_TRUE(box->IsAlive());
        EXPECT_EQ(box->R_Msg_Text->text, "仍然无法连接");
        EXPECT_FLOAT_EQ(box->transGroup->alpha, 1.0f);
        // Full alpha alone is not enough, because the press also switched input off. The button
        // must be hittable again.
        EXPECT_TRUE(eng::UiAutomation::IsHittable(box->R_Confirm_CommonButton->gameObject()));
        UIManager::ClosePanel(UIEnums::UIMessagePanel, 1);
        Frames(1);
    }
}

TEST_F(UIMessagePanelTest, WithoutARecordItShowsAnEmptyBoxThatCanBeDismissed) {
    // A null record differs from one with two empty labels: that one shows no button, while this
    // one keeps confirm so the player can get out.
    UIMessagePanel* box = Open(nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->R_Msg_Text->text, "");
    EXPECT_FALSE(box->R_Cancel_CommonButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(box->R_Confirm_CommonButton->GetGameObject().ActiveSelf());
    RunFor(0.2);
    eng::UiAutomation::Click(box->R_Confirm_CommonButton->gameObject());
    RunFor(0.4);
    EXPECT_TRUE(manager->uiQueue().empty());
}

}  // namespace
