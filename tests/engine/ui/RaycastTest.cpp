/*
 * Checks which UI object takes a hit at a world point while sorting orders, sibling order, canvas
 * groups, masks and enabled switches change. The tests build a small scene with the fixture's
 * helpers, ask TopAt for the hit object, change a property and ask again. Hits are answered from
 * the draw list, so draw order and hit order are tested together. The group alpha test reads the
 * draw list itself.
 */
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace eng;

namespace {

// Builds a new draw list on each call, so a property changed just before is seen without running a
// frame. Gives nullptr when nothing takes the hit, which lets tests compare with an object or with
// nullptr directly.
GameObject* TopAt(Vec2 world) {
    UiDrawList list;
    list.Build();
    Graphic* g = list.Raycast(world);
    return g ? g->gameObject() : nullptr;
}

}  // namespace

TEST_F(UiFixture, HigherSortingOrderWinsWhateverTheSceneOrder) {
    auto* top = MakeCanvas("Top", 10);
    auto* bottom = MakeCanvas("Bottom", 0);
    auto* a = MakeBox(top, "A", {0, 0}, {100, 100});
    auto* b = MakeBox(bottom, "B", {0, 0}, {100, 100});
    EXPECT_EQ(TopAt({50, 50}), a);
    // -1 is below Bottom's 0, so the order of the two canvases flips although neither moved in the
    // scene.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(TopAt({50, 50}), b);
}

TEST_F(UiFixture, SameCanvasLaterSiblingIsOnTopAndEqualOrdersKeepSceneOrder) {
    auto* c1 = MakeCanvas("C1", 5);
    auto* first = MakeBox(c1, "First", {0, 0}, {100, 100});
    auto* second = MakeBox(c1, "Second", {0, 0}, {100, 100});
    EXPECT_EQ(TopAt({50, 50}), second);
    // Index 0 puts Second before First, so First is now the later sibling and draws on top.
    second->SetSiblingIndex(0);
    EXPECT_EQ(TopAt({50, 50}), first);
    auto* c2 = MakeCanvas("C2", 5);
    auto* third = MakeBox(c2, "Third", {0, 0}, {100, 100});
    EXPECT_EQ(TopAt({50, 50}), third);
}

TEST_F(UiFixture, NestedCanvasOverrideSortingLiftsItsPanel) {
    auto* root = MakeCanvas("UIRoot", 0);
    auto* panelA = MakeCanvas("PanelA", 101, root);
    auto* panelB = MakeCanvas("PanelB", 100, root);
    auto* a = MakeBox(panelA, "A", {0, 0}, {100, 100});
    auto* b = MakeBox(panelB, "B", {0, 0}, {100, 100});
    EXPECT_EQ(TopAt({50, 50}), a);                            // A sorts above B although B comes later
    panelA->GetComponent<Canvas>()->overrideSorting = false;  // A now draws with the root (order 0)
    // B keeps its own order of 100, which now beats the 0 that A takes from the root.
    EXPECT_EQ(TopAt({50, 50}), b);
    EXPECT_EQ(panelA->GetComponent<Canvas>()->EffectiveSortingOrder(), 0);
    EXPECT_EQ(panelB->GetComponent<Canvas>()->EffectiveSortingOrder(), 100);
}

TEST_F(UiFixture, CanvasGroupsAndRaycasterSwitchLetHitsPassThrough) {
    auto* back = MakeCanvas("Back", 0);
    auto* front = MakeCanvas("Front", 1);
    auto* under = MakeBox(back, "Under", {0, 0}, {100, 100});
    auto* group = MakeBox(front, "Group", {0, 0}, {100, 100}, false);
    auto* over = MakeBox(group, "Over", {0, 0}, {100, 100});
    EXPECT_EQ(TopAt({50, 50}), over);

    auto* cg = group->AddComponent<CanvasGroup>();
    cg->blocksRaycasts = false;
    EXPECT_EQ(TopAt({50, 50}), under);
    cg->blocksRaycasts = true;
    // The new group on Over blocks raycasts by default, but that alone can't bring the hit back
    // while the parent group lets it through.
    auto* inner = over->AddComponent<CanvasGroup>();
    cg->blocksRaycasts = false;
    EXPECT_EQ(TopAt({50, 50}), under) << "a parent group that blocks nothing wins over a child that does";
    // Cuts Over off from the group above it, so its own blocking setting decides.
    inner->ignoreParentGroups = true;
    EXPECT_EQ(TopAt({50, 50}), over);
    cg->blocksRaycasts = true;

    front->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(TopAt({50, 50}), under);
    // Each switch is put back before the next is tried, so a miss has a single cause.
    front->GetComponent<GraphicRaycaster>()->SetEnabled(true);
    over->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(TopAt({50, 50}), under);
    over->GetComponent<Image>()->raycastTarget = true;
    over->SetActive(false);
    EXPECT_EQ(TopAt({50, 50}), under);
    over->SetActive(true);
    GameObject::Destroy(over);
    // No frame runs after Destroy, so the object must stop taking hits at once.
    EXPECT_EQ(TopAt({50, 50}), under);
}

TEST_F(UiFixture, NestedGroupAlphasMultiply) {
    auto* c = MakeCanvas("C");
    auto* outer = MakeBox(c, "Outer", {0, 0}, {10, 10}, false);
    auto* inner = MakeBox(outer, "Inner", {0, 0}, {10, 10});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->AddComponent<CanvasGroup>()->alpha = 0.4f;
    // 0.5 * 0.4 = 0.2, and the draw item below must carry the same product as the static query.
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(inner), 0.2f, 1e-6);
    UiDrawList list;
    list.Build();
    // Outer is made without a graphic, so Inner is the one item; the assert also guards the
    // indexing that follows.
    ASSERT_EQ(list.ItemCount(), 1u);
    EXPECT_NEAR(list.Batches()[0].items[0].groupAlpha, 0.2f, 1e-6);
}

TEST_F(UiFixture, MasksClipHitsAndDisabledCanvasesHideTheirTree) {
    auto* c = MakeCanvas("C");
    auto* view = MakeBox(c, "View", {0, 0}, {100, 100}, false);
    view->AddComponent<RectMask2D>();
    // Item spans y 50 to 250 and the view y 0 to 100. Both probes lie inside Item, but only y 90
    // is also inside the view.
    auto* item = MakeBox(view, "Item", {0, 50}, {100, 200});
    EXPECT_EQ(TopAt({50, 90}), item);
    EXPECT_EQ(TopAt({50, 150}), nullptr) << "the part outside the viewport takes no hit";
    c->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(TopAt({50, 90}), nullptr);
}

TEST_F(UiFixture, TextsDoNotTakeHitsByDefault) {
    auto* c = MakeCanvas("C");
    auto* button = MakeBox(c, "Button", {0, 0}, {100, 100});
    // The label covers the whole button and draws after it, so it would take the hit if texts were
    // raycast targets by default.
    auto* label = MakeBox(button, "Label", {0, 0}, {100, 100}, false);
    label->AddComponent<Text>()->text = "OK";
    EXPECT_EQ(TopAt({50, 50}), button);
}
