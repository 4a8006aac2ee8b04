/*
 * Checks how a ScrollRect moves its content under drags, wheel steps, inertia and edge limits. The
 * fixture builds one vertical list, and the tests change its settings, send input and run frames
 * before reading anchoredPosition or the normalised position. The content hangs from the top of
 * the view, so its y is the distance scrolled, from 0 at the top to 3000 - 1000 = 2000 at the
 * bottom.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiAutomation.h"

using namespace eng;

namespace {

/// A 1000-high viewport with 3000-high content anchored at its top.
class ScrollFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        view = MakeBox(canvas, "View", {0, 0}, {1080, 1000});
        view->AddComponent<RectMask2D>();
        contentObj = GameObject::New("Content", view);
        content = contentObj->AddComponent<RectTransform>();
        // Stretches across the view, with anchors and pivot on the top edge. A y of 0 therefore
        // lines the tops up, and a positive y moves the content up.
        content->Set({0, 1}, {1, 1}, {0, 0}, {0, 3000}, {0, 1});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = RectTransform::Of(view);
        Frames(1);
    }
    UiInput& input() { return UiSystem::Get().Input(); }

    GameObject* canvas = nullptr;
    GameObject* view = nullptr;
    GameObject* contentObj = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

}  // namespace

TEST_F(ScrollFixture, ClampedDragStopsAtTheEdges) {
    scroll->movementType = ScrollMovementType::Clamped;
    // Without this the content could coast on after release, and the exact distances below would
    // not hold.
    scroll->inertia = false;
    UiAutomation::Drag(view, {0, -800});  // upward on screen: content moves up
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3);
    UiAutomation::Drag(view, {0, -5000});
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 2000, 1e-3) << "content bottom meets the view bottom";
    // The normalised position runs against y: 1 at the top and 0 at the bottom.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4);
    UiAutomation::Drag(view, {0, 9000});
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-6) << "a vertical list never moves sideways";
}

TEST_F(ScrollFixture, ElasticEdgesStretchAndSpringBack) {
    // With inertia off, the spring alone has to bring the content back. The movement type is left
    // at its default, which is the elastic one.
    scroll->inertia = false;
    input().PointerDown(Screen(500, 500));
    input().PointerMove(Screen(500, 300));  // pulls the content down past its top edge
    Frames(1);
    float stretched = content->anchoredPosition.y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -200) << "rubber band: less than the pointer moved";
    input().PointerUp(Screen(500, 300));
    RunFor(1.0);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5);
}

TEST_F(ScrollFixture, InertiaCarriesOnAndDecays) {
    scroll->movementType = ScrollMovementType::Clamped;
    input().PointerDown(Screen(500, 500));
    // The moves are spread over frames so that the drag has a speed to hand over on release.
    Frames(1);
    input().PointerMove(Screen(500, 550));
    Frames(1);
    input().PointerMove(Screen(500, 600));
    Frames(1);
    input().PointerUp(Screen(500, 600));
    Frames(1);
    float released = content->anchoredPosition.y;
    ASSERT_GT(scroll->velocity.y, 0);
    RunFor(0.5);
    EXPECT_GT(content->anchoredPosition.y, released);
    RunFor(10);
    // Compared exactly with 0: the motion must really end, not just become very slow.
    EXPECT_EQ(scroll->velocity.y, 0);
}

TEST_F(ScrollFixture, SwitchingOffAndOnStopsTheMotion) {
    scroll->velocity = {0, 3000};
    scroll->SetEnabled(false);
    // No frame runs between the two calls, so the switching itself must drop the speed.
    scroll->SetEnabled(true);
    float y = content->anchoredPosition.y;
    Frames(5);
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_EQ(content->anchoredPosition.y, y);
}

TEST_F(ScrollFixture, WheelScrollsAndNormalizedPositionRoundTrips) {
    scroll->movementType = ScrollMovementType::Clamped;
    UiAutomation::Wheel(view, {0, -2});  // towards the user: further down the list
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 2 * scroll->scrollSensitivity, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.25f);
    // A quarter from the bottom is 2000 * (1 - 0.25) = 1500.
    EXPECT_NEAR(content->anchoredPosition.y, 1500, 1e-2);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4);
    std::vector<Vec2> seen;
    // Added after the position was set, so the list holds just the change made by the wheel step
    // below.
    scroll->onValueChanged.AddListener([&](Vec2 v) { seen.push_back(v); });
    UiAutomation::Wheel(view, {0, 1});
    Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_GT(seen[0].y, 0.25f);
}

TEST_F(ScrollFixture, HorizontalListMovesOnlySideways) {
    // Turns the content into a strip 3000 wide, fixed to the left edge. It can move 3000 - 1080 =
    // 1920 to the left, so a drag of 500 is not clamped.
    content->Set({0, 0}, {0, 1}, {0, 0}, {3000, 0}, {0, 0.5f});
    scroll->vertical = false;
    scroll->horizontal = true;
    scroll->movementType = ScrollMovementType::Clamped;
    // The drag is diagonal on purpose: its vertical part must have no effect.
    UiAutomation::Drag(view, {-500, -300});
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.x, -500, 1e-3);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-6);
}
