#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/UiAutomation.h"

using namespace eng;

namespace {

/// Five entries 100 apart in a vertical list whose selection point is its centre; entry 0 starts on it.
class SnapFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* canvas = MakeCanvas("Canvas");
        list = MakeBox(canvas, "List", {0, 0}, {400, 500});
        auto* content = GameObject::New("Content", list);
        content->AddComponent<RectTransform>()->Stretch();
        auto* point = GameObject::New("Point", list);
        point->AddComponent<RectTransform>()->sizeDelta = {0, 0};
        snap = list->AddComponent<SnapScrollList>();
        snap->pivot = RectTransform::Of(point);
        snap->spacing = 100;
        for (int i = 0; i < 5; ++i) {
            auto* item = GameObject::New("Item" + std::to_string(i), content);
            auto* rt = item->AddComponent<RectTransform>();
            rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100.0f * i}, {300, 90});
            snap->items.push_back(rt);
        }
        snap->onSelected.AddListener([this](int i) { selected.push_back(i); });
        Frames(1);
    }
    float Y(int i) { return snap->items[i]->anchoredPosition.y; }

    GameObject* list = nullptr;
    SnapScrollList* snap = nullptr;
    std::vector<int> selected;
};

}  // namespace

TEST_F(SnapFixture, EntriesWrapAroundWhenEndless) {
    snap->ScrollBy(100);  // entry 1 moves onto the point; entry 0 goes above it
    EXPECT_FLOAT_EQ(Y(1), 0);
    EXPECT_FLOAT_EQ(Y(0), 100);
    snap->ScrollBy(200);  // entry 0 would be 300 above: past half the ring (250), it comes back below
    EXPECT_FLOAT_EQ(Y(0), -200);
    EXPECT_EQ(snap->NearestIndex(), 3);
    snap->endless = false;
    snap->ScrollBy(1000);
    EXPECT_FLOAT_EQ(Y(0), 800);
}

TEST_F(SnapFixture, ReleaseGlidesTheNearestEntryOntoThePoint) {
    UiAutomation::Drag(list, {0, -130});  // upward on screen: entries move up by 130
    Frames(1);
    EXPECT_TRUE(snap->IsSnapping());
    RunFor(0.3);
    EXPECT_FALSE(snap->IsSnapping());
    EXPECT_NEAR(Y(1), 0, 1e-3);
    EXPECT_NEAR(Y(2), -100, 1e-3);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.back(), 1);
}

TEST_F(SnapFixture, WheelStepsOneEntry) {
    UiAutomation::Wheel(list, {0, -1});
    Frames(1);
    EXPECT_NEAR(Y(1), 0, 1e-3);
    EXPECT_EQ(selected, std::vector<int>{1});
}
