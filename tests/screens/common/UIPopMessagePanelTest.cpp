/*
 * Checks how short texts queue up, become toasts on one shared panel and disappear. Texts enter
 * through UIPopMessagePanel::PopMessage or ToastSink::Pop, wait in the sink until the panel
 * exists, and are then taken one per frame in call order. Each toast is a copy placed beside an
 * inactive template, so Toasts reads the live ones from the template's parent. The timing test
 * follows a single toast from its start position to its removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/ToastSink.h"
#include "screens/common/UIPopMessagePanel.h"
#include "support/ScreenFixture.h"

namespace {

class UIPopMessagePanelTest : public ScreenFixture {
protected:
    /// The live toast copies (the active siblings of the template), oldest first.
    std::vector<eng::GameObject*> Toasts() {
        // Empty while there is no panel yet, so it can be polled from PumpUntil before the panel
        // has loaded.
        std::vector<eng::GameObject*> out;
        auto* panel = UIPopMessagePanel::Inst();
        if (!panel) return out;
        auto* tmpl = panel->R_PopMsgItem.Get();
        for (auto& child : tmpl->GetParent()->Children())
            if (child.get() != tmpl && child->IsAlive()) out.push_back(child.get());
        return out;
    }
    static std::string TextOf(eng::GameObject* toast) {
        return toast->GetComponentInChildren<eng::Text>(true)->text;
    }
};

TEST_F(UIPopMessagePanelTest, FiveToastsInOneFrameMakeOnePanelAndStartOnePerFrame) {
    for (int i = 1; i <= 5; ++i) UIPopMessagePanel::PopMessage("提示" + std::to_string(i));
    // The five calls come before any frame has run, yet they request one panel, not five.
    ASSERT_EQ(manager->uiQueue().size(), 1u);
    ASSERT_TRUE(PumpUntil(engine(), [] { return UIPopMessagePanel::Inst() != nullptr; }));
    EXPECT_EQ(manager->uiQueue().size(), 1u);
    EXPECT_FALSE(UIPopMessagePanel::Inst()->R_PopMsgItem->ActiveSelf());
    // The panel takes its first text in the frame it arrives, then one per frame, in call order.
    for (size_t n = 1; n <= 5; ++n) {
        // The count is read before the frame is stepped: one toast when the panel arrives, two
        // after the next frame, and five on the last pass.
        ASSERT_EQ(Toasts().size(), n);
        EXPECT_EQ(TextOf(Toasts().back()), "提示" + std::to_string(n));
        Frames(1);
    }
    EXPECT_EQ(Toasts().size(), 5u);
    EXPECT_EQ(ToastSink::Pending(), 0u);
    EXPECT_EQ(Heard("Audio/PopUp"), 5);
    RunFor(0.6);
    for (auto* t : Toasts()) EXPECT_EQ(eng::RectTransform::Of(t)->anchoredPosition, eng::Vec2(0, 0));
}

TEST_F(UIPopMessagePanelTest, AToastSlidesInHoldsFadesAndGoesAfterThreeSeconds) {
    UIPopMessagePanel::PopMessage("获得体力 ×5");
    ASSERT_TRUE(PumpUntil(engine(), [this] { return Toasts().size() == 1; }));
    // Tests false once the toast object is destroyed, which is how the end of its life is seen
    // below.
    eng::Ref<eng::GameObject> toast(Toasts()[0]);
    auto* rt = eng::RectTransform::Of(toast.Get());
    auto* group = toast->GetComponent<eng::CanvasGroup>();
    EXPECT_TRUE(toast->ActiveSelf());
    EXPECT_EQ(rt->anchoredPosition, eng::Vec2(0, UIPopMessagePanel::kStartY));

    // Part way through the slide, so the height lies strictly between kStartY and the resting
    // place at 0.
    RunFor(0.25);
    EXPECT_GT(rt->anchoredPosition.y, 0.0f);
    EXPECT_LT(rt->anchoredPosition.y, UIPopMessagePanel::kStartY);
    RunFor(0.3);  // 0.55 s
    EXPECT_EQ(rt->anchoredPosition, eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    RunFor(0.65);  // 1.2 s: fading
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_GT(group->alpha, 0.0f);
    RunFor(0.85);  // 2.05 s
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(toast);
    RunFor(0.9);  // 2.95 s
    EXPECT_TRUE(toast);
    // The steps now add up to 3.05 s, just past the three seconds. The toast was still there at
    // 2.95 s, invisible since about 2 s.
    RunFor(0.1);
    EXPECT_FALSE(toast);
    EXPECT_TRUE(Toasts().empty());
    // The toast panel stays for the rest of the run.
    EXPECT_NE(UIPopMessagePanel::Inst(), nullptr);
    EXPECT_EQ(manager->uiQueue().size(), 1u);
}

TEST_F(UIPopMessagePanelTest, TextsFromBelowTheScreensReachTheSameQueue) {
    ToastSink::Pop("来自模型");
    ASSERT_TRUE(PumpUntil(engine(), [this] { return Toasts().size() == 1; }));
    EXPECT_EQ(TextOf(Toasts()[0]), "来自模型");

    // With the panel alive a text only waits for its next frame.
    UIPopMessagePanel::PopMessage("第二条");
    // The text is counted as pending and no toast is made until the panel's next frame.
    EXPECT_EQ(ToastSink::Pending(), 1u);
    EXPECT_EQ(Toasts().size(), 1u);
    Frames(1);
    EXPECT_EQ(Toasts().size(), 2u);
    EXPECT_EQ(TextOf(Toasts()[1]), "第二条");
    EXPECT_EQ(manager->uiQueue().size(), 1u);
}

TEST_F(UIPopMessagePanelTest, TextsQueuedBeforeThereIsAManagerAreShownOnceThePanelExists) {
    // Takes the panel manager away with its scene, so the next text has nowhere to go and must
    // stay in the sink.
    eng::GameObject::Destroy(scene_);
    Frames(1);
    ToastSink::Pop("早到的提示");
    EXPECT_EQ(ToastSink::Pending(), 1u);
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "no panel manager"));
    // The fixture's pointer belonged to the destroyed scene, so it is replaced with the new
    // manager.
    manager = LoadFirstScene();
    UIPopMessagePanel::PopMessage("后来的提示");
    ASSERT_TRUE(PumpUntil(engine(), [this] { return Toasts().size() == 2; }));
    // The text queued without a manager is kept and comes before the later one.
    EXPECT_EQ(TextOf(Toasts()[0]), "早到的提示");
}

}  // namespace
