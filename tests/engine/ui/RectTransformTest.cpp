/*
 * Checks how RectTransform turns anchors, pivot, position and size into a world rectangle, and how
 * the canvas scale enters into it. A table of placements runs through one parameterized test in an
 * unscaled 1000x500 canvas; the other tests build a canvas of 1080x1920 units and change offsets,
 * sizes, screen, rotation or parent. World coordinates are screen pixels with y up. Results are
 * read straight after a change, without running a frame, so they have to follow the current
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestUtil.h"

using namespace eng;

namespace {

// The expected rectangle follows from three steps per axis. Size is parent size times anchor span
// plus sizeDelta; the pivot lies at the point between the anchors given by the pivot fraction,
// plus anchoredPosition; the lower-left corner is that minus pivot times size. For "stretch with
// insets" on x: 1000 - 20 = 980, 500 + 5 = 505, 505 - 490 = 15.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld;  // in a 1000x500 parent placed at the world origin
};

// GoogleTest finds this by the argument's type and uses it in messages; without it a case would be
// printed as raw bytes. It has to stay in the namespace of PlacementCase.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// beside the one from UiFixture.
class PlacementTest : public UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

}  // namespace

TEST_P(PlacementTest, WorldRectFollowsAnchorsAndPivot) {
    const auto& c = GetParam();
    UiSystem::Get().SetScreenSize({1000, 500});
    auto* canvas = MakeCanvas("Canvas");
    canvas->GetComponent<CanvasScaler>()->SetEnabled(false);  // one unit per pixel
    auto* obj = GameObject::New("Child", canvas);
    auto* rt = obj->AddComponent<RectTransform>();
    // Set takes the pivot last, while the table has it right after the anchors. All five are Vec2,
    // so a mix-up would compile.
    rt->Set(c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta, c.pivot);
    Rect w = rt->WorldRect();
    EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3) << c.name;
    EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3) << c.name;
    EXPECT_NEAR(w.width, c.expectedWorld.width, 1e-3) << c.name;
    EXPECT_NEAR(w.height, c.expectedWorld.height, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        PlacementCase{
            "centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
        PlacementCase{"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        PlacementCase{"upper-right corner, pivot top-right",
                      {1, 1},
                      {1, 1},
                      {1, 1},
                      {-10, -20},
                      {100, 50},
                      {890, 430, 100, 50}},
        PlacementCase{"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 500}},
        PlacementCase{
            "stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {-20, -30}, {15, 10, 980, 470}},
        PlacementCase{
            "horizontal stretch at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {0, 410, 1000, 80}},
        PlacementCase{"pivot offset moves the rect",
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0, 1},
                      {0, 0},
                      {100, 50},
                      {500, 200, 100, 50}}),
    [](const auto& info) {
        // GoogleTest allows letters, digits and underscores in these names and wants them unique,
        // so other characters become underscores: "lower-left corner" turns into
        // "lower_left_corner". The cast below keeps isalnum away from negative values, for which
        // it is undefined.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(UiFixture, OffsetsMoveOneEdgeAndKeepTheOther) {
    auto* canvas = MakeCanvas("Canvas");
    auto* rt = GameObject::New("Box", canvas)->AddComponent<RectTransform>();
    rt->Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Offsets are measured from the anchor corners, here the corners of the 1080x1920 parent. The
    // minimum is read back after the maximum was set, so a setter that also shifted the opposite
    // edge would be caught.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_TRUE(ApproxEqual(rt->OffsetMin(), {10, 20}));
    EXPECT_TRUE(ApproxEqual(rt->OffsetMax(), {-30, -40}));
    Rect w = rt->WorldRect();
    EXPECT_NEAR(w.x, 10, 1e-3);
    EXPECT_NEAR(w.y, 20, 1e-3);
    EXPECT_NEAR(w.XMax(), 1080 - 30, 1e-3);
    EXPECT_NEAR(w.YMax(), 1920 - 40, 1e-3);
    // Filling the parent exactly, as a pressed button's clicker does.
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    EXPECT_EQ(rt->WorldRect(), Rect(0, 0, 1080, 1920));
}

TEST_F(UiFixture, SizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
    auto* canvas = MakeCanvas("Canvas");
    auto* rt = GameObject::New("Content", canvas)->AddComponent<RectTransform>();
    // The anchors span the full width and no height. So height 3000 goes into sizeDelta.y as it
    // is, while width 800 needs sizeDelta.x = 800 - 1080 = -280.
    rt->Set({0, 1}, {1, 1}, {0, 0}, {0, 100}, {0, 1});
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, 3000);
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 800);
    EXPECT_NEAR(rt->GetRect().height, 3000, 1e-3);
    EXPECT_NEAR(rt->GetRect().width, 800, 1e-3);
    EXPECT_NEAR(rt->sizeDelta.x, 800 - 1080, 1e-3);
}

TEST_F(UiFixture, CanvasScalerMatchesWidthOrHeight) {
    auto* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    UiSystem::Get().SetScreenSize({540, 1920});  // half as wide as the reference, as high
    // Zero follows the width, 540 / 1080 = 0.5, and one follows the height, 1920 / 1920 = 1.
    // Halfway the two ratios are multiplied, not averaged: the root of 0.5 x 1 is about 0.707,
    // where a plain mean would give 0.75.
    scaler->matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 0.5, 1e-5);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->CanvasSize().x, 1080, 1e-2);
    scaler->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 1.0, 1e-5);
    scaler->matchWidthOrHeight = 0.5f;  // the geometric mean
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), std::sqrt(0.5), 1e-5);
    // A child anchored at the top right lands at the screen's top right whatever the scale.
    scaler->matchWidthOrHeight = 0;
    auto* rt = GameObject::New("Corner", canvas)->AddComponent<RectTransform>();
    rt->Set({1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1});
    Rect w = rt->WorldRect();
    EXPECT_NEAR(w.XMax(), 540, 1e-2);
    EXPECT_NEAR(w.YMax(), 1920, 1e-2);
    // 100 units at scale 0.5.
    EXPECT_NEAR(w.width, 50, 1e-2);
}

// Fit takes the smaller of the two ratios and centres what is left. At 1280x720 they are about
// 1.185 and 0.375; with 0.375 the area is 405 wide and the margin (1280 - 405) / 2 = 437.5. The
// canvas keeps its 1080x1920 units on all four screens, so children are anchored to the centred
// area and not to the screen edges.
TEST_F(UiFixture, AFittingCanvasKeepsTheWholeReferenceAreaCentredOnAnyScreen) {
    struct Case {
        Vec2 screen;
        float scale;
        Rect area;  // where the 1080x1920 reference area lands, in screen pixels (y up)
    };
    const Case cases[] = {
        {{1080, 1920}, 1, {0, 0, 1080, 1920}},
        {{540, 960}, 0.5f, {0, 0, 540, 960}},
        {{1280, 720}, 0.375f, {437.5f, 0, 405, 720}},  // wider than tall: margins left and right
        {{540, 1200}, 0.5f, {0, 120, 540, 960}},       // taller than the design: margins above and below
    };
    // One canvas serves all the cases, so its children also have to follow a screen size that
    // changes while they exist.
    auto* canvas = MakeCanvas("Canvas");
    canvas->GetComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Fit;
    auto* corner = GameObject::New("Corner", canvas)->AddComponent<RectTransform>();
    corner->Set({1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1});
    auto* whole = GameObject::New("Whole", canvas)->AddComponent<RectTransform>();
    whole->Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    for (const auto& c : cases) {
        UiSystem::Get().SetScreenSize(c.screen);
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-5);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->CanvasSize().x, 1080, 1e-2);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->CanvasSize().y, 1920, 1e-2);
        Rect w = whole->WorldRect();
        EXPECT_NEAR(w.x, c.area.x, 1e-2);
        EXPECT_NEAR(w.y, c.area.y, 1e-2);
        EXPECT_NEAR(w.width, c.area.width, 1e-2);
        EXPECT_NEAR(w.height, c.area.height, 1e-2);
        Rect k = corner->WorldRect();
        EXPECT_NEAR(k.XMax(), c.area.XMax(), 1e-2);
        EXPECT_NEAR(k.YMax(), c.area.YMax(), 1e-2);
        EXPECT_NEAR(k.width, 100 * c.scale, 1e-2);
    }
}

TEST_F(UiFixture, RotationAndScaleAreRespectedByHitTests) {
    auto* canvas = MakeCanvas("Canvas");
    auto* rt = GameObject::New("Bar", canvas)->AddComponent<RectTransform>();
    // Centred at (540, 960), the bar covers x 340 to 740 and y 950 to 970.
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 20});
    EXPECT_TRUE(rt->ContainsWorldPoint({540 + 190, 960}));
    // Turned about its centre, it covers y 760 to 1160 and just 20 units in x, so the two probe
    // points swap their results.
    rt->localEulerAngles.z = 90;
    EXPECT_FALSE(rt->ContainsWorldPoint({540 + 190, 960}));
    EXPECT_TRUE(rt->ContainsWorldPoint({540, 960 + 190}));
    // Half the scale halves the reach from 200 to 100 along the bar: 190 is now outside and 90
    // inside.
    rt->localScale = {0.5f, 0.5f, 1};
    EXPECT_FALSE(rt->ContainsWorldPoint({540, 960 + 190}));
    EXPECT_TRUE(rt->ContainsWorldPoint({540, 960 + 90}));
}

TEST_F(UiFixture, ReparentingKeepsWorldPlacementOnlyWhenAsked) {
    auto* canvas = MakeCanvas("Canvas");
    auto* holder = MakeBox(canvas, "Holder", {100, 200}, {500, 500}, false);
    auto* box = MakeBox(canvas, "Box", {300, 300}, {50, 50}, false);
    Rect before = RectTransform::Of(box)->WorldRect();
    // Keeping the world place means rewriting the position relative to the new parent: (300, 300)
    // minus the holder's corner (100, 200) gives (200, 100).
    RectTransform::SetParent(box, holder, true);
    EXPECT_EQ(box->GetParent(), holder);
    Rect after = RectTransform::Of(box)->WorldRect();
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    EXPECT_TRUE(ApproxEqual(RectTransform::Of(box)->anchoredPosition, {200, 100}));

    // The way out keeps the layout values too, so the box leaves the holder with (200, 100) and
    // must come back with the same numbers.
    RectTransform::SetParent(box, canvas, false);
    RectTransform::SetParent(box, holder,
                             false);  // layout values stay; the world place moves with the parent
    EXPECT_TRUE(ApproxEqual(RectTransform::Of(box)->anchoredPosition, {200, 100}));
}

// anchoredPosition has x and y alone, so the depth has to be kept apart from it and joined again
// when read.
TEST_F(UiFixture, AnchoredPosition3DKeepsDepth) {
    auto* rt = GameObject::New("Obj")->AddComponent<RectTransform>();
    rt->SetAnchoredPosition3D({1, 2, 3});
    EXPECT_EQ(rt->AnchoredPosition3D(), Vec3(1, 2, 3));
    EXPECT_EQ(rt->anchoredPosition, Vec2(1, 2));
}
