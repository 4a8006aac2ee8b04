/*
 * Checks an endless list that keeps its items on a ring, moves them by one offset and comes to
 * rest with an item on the selection point. The tests move the offset by dragging, flicking,
 * turning the wheel or calling the list directly, let frames pass for the glide, and then read the
 * item positions and the selected index. With five items 100 apart a full turn is 500, so offsets
 * and indexes wrap at that length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestUtil.h"
#include "engine/ui/InfiniteSnapScroll.h"
#include "engine/ui/UiAutomation.h"

using namespace eng;

namespace {

/// Five entries 100 high in a 400x1000 view at the screen's lower-left corner, the selection point at
/// the view's centre; the entries start piled up away from it, as a layout may leave them.
class SnapScrollTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* canvas = MakeCanvas("Canvas");
        view = MakeBox(canvas, "Picker", {0, 0}, {400, 1000});
        auto* pivotObj = GameObject::New("Pivot", view);
        pivotObj->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The view stays inactive until the items and the pivot are set, so the list first comes
        // alive with its data complete.
        view->SetActive(false);
        scroll = view->AddComponent<InfiniteSnapScroll>();
        for (int i = 0; i < 5; ++i) {
            auto* item = GameObject::New("Item" + std::to_string(i), view);
            auto* rt = item->AddComponent<RectTransform>();
            // The x values 0, 3, 6, 9 and 12 differ so that a test can show the list leaves the
            // cross direction alone.
            rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {float(i) * 3, 300}, {400, 100});
            scroll->items.push_back(rt);
        }
        scroll->pivot = RectTransform::Of(pivotObj);
        // Without inertia a released drag snaps at once, which keeps the expected offsets exact;
        // the flick test turns it on again.
        scroll->inertia = false;
        view->SetActive(true);
        Frames(1);
    }
    // The items are anchored at the view's centre, where the pivot also is, so 0 means that the
    // item stands on the selection point.
    float Y(int i) { return scroll->items[i]->anchoredPosition.y; }
    std::vector<float> Ys() {
        std::vector<float> out;
        for (int i = 0; i < 5; ++i) out.push_back(Y(i));
        return out;
    }

    GameObject* view = nullptr;
    InfiniteSnapScroll* scroll = nullptr;
};

TEST_F(SnapScrollTest, ItemsStandInALineThroughThePivotAndWrapRound) {
    EXPECT_FLOAT_EQ(scroll->Step(), 100) << "the first item's height";
    // Item i stands at offset - i * 100, wrapped into half a turn either way: item 3 would be at
    // -300 and becomes 200, item 4 goes from -400 to 100.
    EXPECT_EQ(Ys(), (std::vector<float>{0, -100, -200, 200, 100}));
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(scroll->items[i]->anchoredPosition.x, float(i) * 3) << "across stays";
    EXPECT_EQ(scroll->SelectedIndex(), 0);
    scroll->SetOffset(250);  // half way between items 2 and 3
    // Item 0 would stand at 250, exactly half a turn away, and wraps to -250. Items 2 and 3 are
    // then 50 above and 50 below the pivot.
    EXPECT_EQ(Ys(), (std::vector<float>{-250 + 500, 150, 50, -50, -150}));
}

TEST_F(SnapScrollTest, AReleasedDragGlidesTheNearestItemOntoThePivot) {
    EXPECT_TRUE(UiAutomation::Drag(view, {0, -130}));  // upward on the screen
    Frames(1);
    EXPECT_TRUE(scroll->IsSnapping());
    EXPECT_GT(scroll->Offset(), 100);
    EXPECT_LT(scroll->Offset(), 130);
    float prev = scroll->Offset();
    bool eased = false;
    // The drag left the offset at 130, so this is the first, negative step of the glide. The loop
    // compares sizes, since each step back towards 100 is negative.
    float lastStep = prev - 130;
    for (int f = 0; f < 5; ++f) {
        Frames(1);
        float step = scroll->Offset() - prev;
        if (std::fabs(step) < std::fabs(lastStep)) eased = true;  // slows down as it arrives
        lastStep = step;
        prev = scroll->Offset();
    }
    EXPECT_TRUE(eased);
    RunFor(0.3);
    EXPECT_FALSE(scroll->IsMoving());
    EXPECT_FLOAT_EQ(scroll->Offset(), 100);
    EXPECT_EQ(scroll->SelectedIndex(), 1);
    EXPECT_FLOAT_EQ(Y(1), 0);
    EXPECT_FLOAT_EQ(Y(0), 100);
}

TEST_F(SnapScrollTest, DraggingPastTheEndComesRoundAgain) {
    // An offset of 730 is nearest to 700, which is seven steps; less one turn of 500 that is 200,
    // so item 2 is selected.
    UiAutomation::Drag(view, {0, -730}, 10);
    RunFor(0.5);
    EXPECT_EQ(scroll->SelectedIndex(), 2) << "seven steps on five items";
    EXPECT_FLOAT_EQ(Y(2), 0);
    EXPECT_GE(scroll->Offset(), 0);
    EXPECT_LT(scroll->Offset(), 500) << "kept within one turn";
    // From 200 the drag leads to -60, which is nearest to -100; one turn added gives 400 and item
    // 4.
    UiAutomation::Drag(view, {0, 260}, 10);  // downward: back past the start
    RunFor(0.5);
    EXPECT_EQ(scroll->SelectedIndex(), 4);
    EXPECT_EQ(Ys(), (std::vector<float>{-100, -200, 200, 100, 0}));
}

TEST_F(SnapScrollTest, SnapToTakesTheShortWayRound) {
    // From item 0 to item 4 is one step backward or four forward. Going backward, item 4 sinks
    // from 100 to 0 and item 0 from 0 to -100, and the bounds in the loop hold them to those
    // ranges.
    scroll->SnapTo(4);
    for (int f = 0; f < 20 && scroll->IsSnapping(); ++f) {
        Frames(1);
        // Item 4 comes down from just above; the line does not run up through items 1 to 3.
        EXPECT_GE(Y(4), -0.001f);
        EXPECT_LE(Y(4), 100.001f);
        EXPECT_LE(Y(0), 0.001f);
        EXPECT_GE(Y(0), -100.001f);
    }
    RunFor(0.3);
    EXPECT_EQ(scroll->SelectedIndex(), 4);
    EXPECT_FLOAT_EQ(Y(4), 0);
    EXPECT_FLOAT_EQ(Y(0), -100);
    // Index -4 plus 5 is 1. With false the list jumps there at once, so the checks need no frame
    // in between.
    scroll->SnapTo(-4, false);  // indexes wrap too
    EXPECT_EQ(scroll->SelectedIndex(), 1);
    EXPECT_FLOAT_EQ(Y(1), 0);
}

TEST_F(SnapScrollTest, AFlickCoastsOnAndThenSnaps) {
    scroll->inertia = true;
    auto& in = UiSystem::Get().Input();
    Vec2 at = UiAutomation::ScreenCenter(view);
    in.PointerDown(at);
    // A frame after each move of 50 spreads the drag over time, which gives the list a speed to
    // coast with after the release.
    for (int f = 1; f <= 6; ++f) {
        in.PointerMove({at.x, at.y - 50.0f * f});
        Frames(1);
    }
    in.PointerUp({at.x, at.y - 300});
    Frames(1);
    EXPECT_GT(scroll->Velocity(), scroll->snapSpeed);
    EXPECT_TRUE(scroll->IsMoving());
    RunFor(3);
    EXPECT_FALSE(scroll->IsMoving());
    float stops = scroll->Offset() / 100;
    // The rest position is not known beforehand, so the test asks just that it is a whole number
    // of steps.
    EXPECT_FLOAT_EQ(stops, std::round(stops));
    EXPECT_FLOAT_EQ(Y(scroll->SelectedIndex()), 0);
}

TEST_F(SnapScrollTest, EachWheelStepMovesOneItem) {
    UiAutomation::Wheel(view, {0, -1});
    RunFor(0.3);
    EXPECT_EQ(scroll->SelectedIndex(), 1);
    // Two steps back from item 1 give -1, which wraps to item 4.
    UiAutomation::Wheel(view, {0, 2});
    RunFor(0.3);
    EXPECT_EQ(scroll->SelectedIndex(), 4);
}

TEST_F(SnapScrollTest, HorizontalListsRunRightward) {
    auto* canvas = UiAutomation::Find("Canvas");
    auto* strip = MakeBox(canvas, "Strip", {0, 1200}, {1000, 200});
    strip->SetActive(false);
    auto* h = strip->AddComponent<InfiniteSnapScroll>();
    h->vertical = false;
    // An explicit spacing sets the step in place of the cells' own width of 120, so four items
    // make a turn of 600.
    h->spacing = 150;
    for (int i = 0; i < 4; ++i) {
        auto* rt = GameObject::New("Cell", strip)->AddComponent<RectTransform>();
        rt->Set({0, 0.5f}, {0, 0.5f}, {0, 0}, {120, 120});
        h->items.push_back(rt);
    }
    strip->SetActive(true);  // no pivot: the list's own centre
    Frames(1);
    std::vector<float> xs;
    for (auto& rt : h->items) xs.push_back(rt->anchoredPosition.x);
    // The cells are anchored at the left edge, so the centre of the 1000 wide strip is 500. Items
    // 2 and 3 would stand at 800 and 950 and wrap by 600 to 200 and 350.
    EXPECT_EQ(xs, (std::vector<float>{500, 650, 200, 350}));
    UiAutomation::Drag(strip, {-160, 0});  // leftward brings later items in
    RunFor(0.5);
    EXPECT_EQ(h->SelectedIndex(), 1);
    EXPECT_FLOAT_EQ(h->items[1]->anchoredPosition.x, 500);
}

}  // namespace
