/*
 * Checks a scrolling list that keeps cells only for the rows or columns near the view and reuses
 * them as the content moves. A test builds the view with MakeList, sets spacing and offsets, calls
 * InitData, and then runs a frame, because cells are placed on the frame and not in the call.
 * After that it moves the content directly or through the scroll calls and compares the list's
 * index map, its pool and the recorded fills. Positions follow from the content's top-left pivot:
 * a vertical list scrolls towards positive y with its cells at negative y, and a horizontal one
 * scrolls towards negative x.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "FrameworkUiFixture.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/DynamicScrollView.h"
#include "framework/ui/VeyInfiniteScroll.h"

using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;
using eng::Vec3;

namespace {

/// A scroll view at the screen's lower-left corner: content anchored at its top-left corner, and an
/// inactive cell template kept beside it. Fills are recorded per index.
class ScrollViewTest : public FrameworkUiFixture {
protected:
    // Builds a new canvas and list but leaves InitData to the caller, so spacing, offsets and
    // centring can still be set first. The fill records are not cleared here, and a test that
    // calls this repeatedly keeps adding to them.
    VeyInfiniteScroll* MakeList(Vec2 viewSize, Vec2 cellSize, bool vertical = true) {
        auto* canvas = MakeCanvas();
        viewObj = MakeBox(canvas, "List", {0, 0}, viewSize);
        auto* contentObj = GameObject::New("Content", viewObj);
        content = contentObj->AddComponent<RectTransform>();
        // Anchors and pivot sit at the top-left corner. Raising the content's y by 250 therefore
        // brings the part 250 units below its top to the top edge of the view.
        content->Set({0, 1}, {0, 1}, {0, 0}, {0, 0}, {0, 1});
        auto* templ = GameObject::New("Cell", viewObj);
        templ->AddComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 0}, cellSize, {0, 1});
        templ->AddComponent<DynamicScrollViewCell>();
        templ->SetActive(false);
        scroll = viewObj->AddComponent<eng::ScrollRect>();
        scroll->content = content;
        scroll->vertical = vertical;
        scroll->horizontal = !vertical;
        scroll->movementType = eng::ScrollMovementType::Unrestricted;  // tests place the content themselves
        scroll->inertia = false;
        list = viewObj->AddComponent<VeyInfiniteScroll>();
        list->itemTemplate = templ;
        // Counts fills per index and remembers the last cell used for it. An entry in cellOf stays
        // after its cell has gone to the pool or to another index, so it does not prove that the
        // index is shown now.
        list->OnFill = [this](int index, GameObject* cell) {
            ++fills[index];
            cellOf[index] = cell;
        };
        return list;
    }
    /// The indexes that have cells, in order.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (auto& [index, cell] : list->renderedItemIndexDict) out.push_back(index);
        return out;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    // Only for an index that has a cell at the moment: at() throws for others.
    Vec3 PosOf(int index) { return list->renderedItemIndexDict.at(index)->rectTrans->AnchoredPosition3D(); }
    int TotalFills() const {
        int n = 0;
        for (auto& [i, count] : fills) n += count;
        return n;
    }
    // Writes the position straight to the content, past the scroll rect. The list notices it on
    // the next frame, and only if the distance is large enough.
    void MoveContentTo(float y) { content->anchoredPosition.y = y; }

    GameObject* viewObj = nullptr;
    RectTransform* content = nullptr;
    eng::ScrollRect* scroll = nullptr;
    VeyInfiniteScroll* list = nullptr;
    std::map<int, int> fills;
    std::map<int, GameObject*> cellOf;
};

TEST_F(ScrollViewTest, ColumnsAndTheirCentringFollowTheViewWidth) {
    struct Case {
        float viewW, itemW, xSpacing;
        int col;
        float offset;
        bool error;
    };
    // Columns are trunc((view - cell) / (cell + spacing)) + 1. In the third case that is trunc(-50
    // / 200) + 1 = 1, so a view narrower than a cell still gets one column. In the last, trunc(980
    // / 100) + 1 = 10 columns leave 80 units, half of which is the offset 40.
    for (auto c : std::vector<Case>{{720, 200, 20, 3, 40, false},  // trunc(520 / 220) + 1; rest 80
                                    {200, 200, 0, 1, 7, true},     // rest 0: error, offset kept
                                    {150, 200, 0, 1, 7, true},     // wider than the view
                                    {1080, 100, 0, 10, 40, false}}) {
        MakeList({c.viewW, 1000}, {c.itemW, 100});
        list->xSpacing = c.xSpacing;
        list->alignCenter = true;
        // 7 is a marker that none of the centred results equals, so finding it again shows that
        // the offset was left alone.
        list->alignCenterOfXOffset = 7;
        // The log is emptied per case, or the error from one case would satisfy the check in the
        // next.
        log.Clear();
        list->InitData(20, true);
        EXPECT_EQ(list->col, c.col) << c.viewW;
        EXPECT_FLOAT_EQ(list->alignCenterOfXOffset, c.offset) << c.viewW;
        EXPECT_EQ(log.Contains(eng::LogLevel::Error, "逻辑错误，Item列占用已经超过ScrollView宽度"), c.error)
            << c.viewW;
        EXPECT_TRUE(
            log.Contains("TessaryUILuaScrollView Width: " + std::to_string(int(c.viewW)) + " Height: 1000"));
        GameObject::Destroy(viewObj->GetParent());
        Frames(1);
    }
}

TEST_F(ScrollViewTest, ContentIsSizedForEveryRowAndCellsSitOnTheGrid) {
    MakeList({720, 1000}, {200, 150});
    list->xSpacing = 20;
    list->ySpacing = 10;
    list->alignCenter = true;
    list->InitData(7, true);  // 7 entries in 3 columns: 3 rows
    // The gap is counted between rows only, so the last one is taken off again: 480 - 10 = 470.
    // The limit in maxContentY turns negative when the content is shorter than the view, here
    // -530.
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 3 * 160 - 10);
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 720);
    EXPECT_FLOAT_EQ(list->maxContentY, 470 - 1000);
    EXPECT_TRUE(Shown().empty()) << "cells are placed on the next frame";
    Frames(1);
    EXPECT_EQ(Shown(), Range(0, 6));
    EXPECT_EQ(PosOf(0), Vec3(40, 0, 0));
    EXPECT_EQ(PosOf(2), Vec3(40 + 440, 0, 0));
    // Entry 4 is row 1, column 1: x is the centring offset 40 plus one column step of 200 + 20,
    // and y is one row step of 150 + 10 downwards.
    EXPECT_EQ(PosOf(4), Vec3(40 + 220, -160, 0));
    EXPECT_EQ(PosOf(6), Vec3(40, -320, 0));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(fills[i], 1) << i;
    EXPECT_TRUE(cellOf[3]->ActiveInHierarchy()) << "cells of an inactive template are shown";
    EXPECT_EQ(cellOf[3]->GetParent(), content->gameObject());
}

TEST_F(ScrollViewTest, OnlyTheRowsInViewPlusTheMarginHaveCells) {
    // View 1000 high, cells 90 high with 10 between, one column, two extra rows.
    MakeList({100, 1000}, {100, 90});
    list->ySpacing = 10;
    list->InitData(100, true);
    EXPECT_EQ(list->maxRowInVerticle, 11);
    EXPECT_EQ(list->col, 1);
    Frames(1);
    // The range is 14 rows counted from its first row, and at the top there is no row above to
    // include.
    EXPECT_EQ(Shown(), Range(0, 13));
    MoveContentTo(250);
    Frames(1);
    EXPECT_EQ(Shown(), Range(1, 14)) << "startRow = trunc(2.5) - 1";
    EXPECT_EQ(PosOf(14), Vec3(0, -1400, 0));
    EXPECT_FLOAT_EQ(list->currStartRenderY, 250);
    EXPECT_FLOAT_EQ(list->currEndRenderY, 1250);
    MoveContentTo(-300);  // pulled past the top: rows from the first
    Frames(1);
    // trunc(-3) - 1 gives row -4, which is raised to 0 before the end is counted. Counted from -4,
    // the range would stop at row 9 and leave part of the view without cells.
    EXPECT_EQ(Shown(), Range(0, 13));
    MoveContentTo(9850);  // the end: no index past the last entry
    Frames(1);
    // The first row is trunc(98.5) - 1 = 97, and the end is cut at entry 99. The position lies
    // beyond the normal scroll limit, which the unrestricted movement type allows.
    EXPECT_EQ(Shown(), Range(97, 99));
}

TEST_F(ScrollViewTest, CellsLeavingTheRangeWaitInThePoolAndComeBackForNewRows) {
    MakeList({100, 1000}, {100, 100});
    list->InitData(100, true);
    Frames(1);
    ASSERT_EQ(Shown(), Range(0, 13));
    EXPECT_EQ(list->CellCount(), 14u);
    GameObject* first = cellOf[0];

    // New rows get their cells before the departing ones are recycled. That is why the count rises
    // to 15 here and why row 14 cannot take over the cell of row 0 in the same layout.
    MoveContentTo(250);  // row 0 leaves, row 14 comes: the pool is still empty while placing
    Frames(1);
    EXPECT_EQ(Shown(), Range(1, 14));
    EXPECT_EQ(list->CellCount(), 15u);
    ASSERT_EQ(list->pool.size(), 1u);
    EXPECT_EQ(list->pool.front()->gameObject(), first);
    EXPECT_EQ(RectTransform::Of(first)->AnchoredPosition3D(), DynamicScrollView::kPoolPosition);

    MoveContentTo(350);  // row 1 leaves, row 15 takes the pooled cell of row 0
    Frames(1);
    EXPECT_EQ(Shown(), Range(2, 15));
    EXPECT_EQ(list->CellCount(), 15u) << "no cell made while the pool had one";
    EXPECT_EQ(cellOf[15], first);
    EXPECT_EQ(PosOf(15), Vec3(0, -1500, 0));
    EXPECT_EQ(fills[2], 1) << "cells that stay in range are not filled again";

    // Steps of 37 exceed the ten-unit threshold, so after the first, which repeats 350, the frames
    // lay out again. The start moves by one row at most per step, and the pool has to cover that.
    for (float y = 350; y < 9000; y += 37) {  // a long scroll makes no more than one spare set
        MoveContentTo(y);
        Frames(1);
    }
    EXPECT_LE(list->CellCount(), 30u);
    EXPECT_TRUE(first->IsAlive()) << "cells are never destroyed";
}

TEST_F(ScrollViewTest, TheContentMustMoveMoreThanTenUnitsForARelayout) {
    MakeList({100, 1000}, {100, 100});
    list->InitData(100, true);
    Frames(1);
    EXPECT_FLOAT_EQ(list->currStartRenderY, 0);
    struct Step {
        float y;
        bool relayout;
    };
    // Distances count from the position of the last relayout trigger.
    for (auto s : std::vector<Step>{
             {10, false}, {-10, false}, {10.5f, true}, {20, false}, {21, true}, {11, false}, {10.9f, true}}) {
        MoveContentTo(s.y);
        float before = list->currStartRenderY;
        Frames(1);
        if (s.relayout)
            EXPECT_FLOAT_EQ(list->currStartRenderY, s.y) << s.y;
        else
            EXPECT_FLOAT_EQ(list->currStartRenderY, before) << s.y;
    }
}

TEST_F(ScrollViewTest, RefreshWithChangedDataFillsEveryShownCellAndMovesNone) {
    MakeList({100, 1000}, {100, 100});
    list->InitData(100, true);
    Frames(1);
    std::map<int, Vec3> before;
    for (int i : Shown()) before[i] = PosOf(i);
    fills.clear();
    // No frame runs after this call, so the refill has to happen inside it. The fills were cleared
    // first to leave only those caused by Refresh.
    list->Refresh(true);
    EXPECT_EQ(fills.size(), before.size());
    for (auto& [i, count] : fills) EXPECT_EQ(count, 1) << i;
    for (auto& [i, pos] : before) EXPECT_EQ(PosOf(i), pos) << i;
    fills.clear();
    list->Refresh(false);
    EXPECT_TRUE(fills.empty());
}

TEST_F(ScrollViewTest, InitDataWithNoEntriesRecyclesEverythingAndStops) {
    MakeList({100, 1000}, {100, 100});
    list->InitData(100, true);
    Frames(1);
    MoveContentTo(500);
    Frames(1);
    // Collects the cells made so far, to prove at the end that the new data is served by them and
    // not by fresh ones.
    std::set<GameObject*> cells;
    for (auto& [i, cell] : cellOf) cells.insert(cell);
    list->InitData(0, true);
    EXPECT_TRUE(Shown().empty());
    // The content stood at 500, so an empty list also has to bring the scroll position back to the
    // start.
    EXPECT_EQ(content->AnchoredPosition3D(), Vec3(0, 0, 0));
    for (auto& c : list->pool)
        EXPECT_EQ(c->rectTrans->AnchoredPosition3D(), DynamicScrollView::kPoolPosition);
    int total = TotalFills();
    // The moves of 300 and 600 units would trigger a layout in a filled list. With no entries they
    // must cause neither cells nor fills.
    for (float y : {0.0f, 300.0f, 900.0f}) {
        MoveContentTo(y);
        Frames(1);
    }
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(TotalFills(), total);
    list->InitData(3, true);  // the pooled cells serve the new data
    Frames(1);
    EXPECT_EQ(Shown(), Range(0, 2));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(cells.count(list->renderedItemIndexDict.at(i)->gameObject())) << i;
}

// ScrollToIndex counts entries from 1: index 4 has its top at 300, and 300 - 200 gives 100.
// Results below 0 or above 4000 are clamped, so index 45 with 4200 ends at 4000.
TEST_F(ScrollViewTest, ScrollToIndexJumpsTwoRowsAboveTheEntryWithinTheLimits) {
    MakeList({100, 1000}, {100, 100});
    list->InitData(50, true);  // content 5000 high: y from 0 to 4000
    Frames(1);
    struct Case {
        int index;
        float y;
    };
    for (auto c : std::vector<Case>{{1, 0}, {2, 0}, {3, 0}, {4, 100}, {10, 700}, {45, 4000}, {50, 4000}}) {
        // Starting from an unrelated position shows that the jump does not depend on the old y and
        // that x is set to 0.
        content->anchoredPosition = {33, 1234};
        list->ScrollToIndex(c.index);
        EXPECT_EQ(content->anchoredPosition, Vec2(0, c.y)) << c.index;
    }
    list->ySpacing = 20;
    list->InitData(50, true);
    // The step back stays at two cell heights, 200, although the spacing is now 20; the spacing
    // counts only in the nine rows above the entry.
    list->ScrollToIndex(10);  // 100 * 9 + 20 * 9 - 200
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 880);
}

TEST_F(ScrollViewTest, ScrollToClampsAndTweensOverItsDuration) {
    MakeList({100, 1000}, {100, 100});
    list->InitData(50, true);
    Frames(1);
    list->ScrollTo(Vec2{5, 9000}, 0);
    // Only y is limited in a vertical list, so the x of 5 comes through unchanged.
    EXPECT_EQ(content->anchoredPosition, Vec2(5, 4000));
    list->ScrollTo(Vec2{0, -50}, 0);
    EXPECT_EQ(content->anchoredPosition, Vec2(0, 0));
    list->ScrollTo(Vec2{0, 2000}, 0.5f);
    EXPECT_EQ(content->anchoredPosition.y, 0) << "a tween moves from the next frame on";
    RunFor(0.25);
    EXPECT_GT(content->anchoredPosition.y, 0);
    EXPECT_LT(content->anchoredPosition.y, 2000);
    // Together with the first 0.25 s this makes 0.55 s, past the tween's 0.5 s, so the exact end
    // value can be expected.
    RunFor(0.3);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 2000);
    Frames(1);
    // The ease settles in steps under ten units, so the last layout may lie a little before the end;
    // the rows in view at the end have their cells all the same.
    auto shown = Shown();
    for (int i = 20; i < 30; ++i) EXPECT_TRUE(std::count(shown.begin(), shown.end(), i)) << i;
    EXPECT_LT(2000 - list->currStartRenderY, 10.0001f);
}

// This overload takes an entry index counted from 0, unlike ScrollToIndex. An entry already in
// view leaves the content where it is; otherwise the top of its row, not its middle, is put at
// half the view height, within the scroll limits.
TEST_F(ScrollViewTest, ScrollToAnEntryCentresItsRowUnlessItIsInView) {
    MakeList({100, 1000}, {100, 100});
    list->InitData(50, true);
    Frames(1);
    content->anchoredPosition = {0, 0};
    list->ScrollTo(9);  // row top 900 = end of view - one row: already in view
    EXPECT_EQ(content->anchoredPosition, Vec2(0, 0));
    list->ScrollTo(10);  // row top 1000: centred, 1000 - 500
    EXPECT_EQ(content->anchoredPosition, Vec2(0, 500));
    Frames(1);
    list->ScrollTo(49);  // 4900 - 500 clamped to 4000
    EXPECT_EQ(content->anchoredPosition, Vec2(0, 4000));
    Frames(1);
    list->ScrollToWithDuration(0, 0.2f);
    RunFor(0.3);
    EXPECT_EQ(content->anchoredPosition, Vec2(0, 0));
    EXPECT_FLOAT_EQ(list->GetItemStartYPos(7), 700);
    EXPECT_EQ(list->GetItemRect(7), Vec2(100, 100));
}

TEST_F(ScrollViewTest, HorizontalListsFillColumnsTopDown) {
    MakeList({1000, 300}, {100, 100}, false);
    list->xStartOffset = 30;
    list->AddWidth = 50;
    list->InitData(10, true);
    // Here the view height decides how many entries a column holds, and the entries run down a
    // column before the next one starts. Ten entries in columns of three need four columns.
    EXPECT_EQ(list->row, 3);  // trunc(200 / 100) + 1
    EXPECT_EQ(list->maxColInHorizontal, 11);
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 30 + 4 * 100 + 50);
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 300);
    EXPECT_FLOAT_EQ(list->maxContentX, 480 - 1000);
    Frames(1);
    EXPECT_EQ(Shown(), Range(0, 9));
    // Entry 4 is column 1, row 1, so x is the start offset 30 plus 100. GetItemStartXPos below
    // leaves that offset out and gives 300 for entry 9, whose cell stands at 330.
    EXPECT_EQ(PosOf(4), Vec3(130, -100, 0));
    EXPECT_EQ(PosOf(9), Vec3(330, 0, 0));
    EXPECT_FLOAT_EQ(list->GetItemStartXPos(9), 300);

    list->InitData(300, true);  // 100 columns: content from x 0 to -9080
    Frames(1);
    EXPECT_EQ(Shown(), Range(0, 38)) << "13 columns: in view, plus one, plus two";
    content->anchoredPosition.x = -2550;  // startCol = trunc(25.5) - 1
    Frames(1);
    // From column 24 on, 13 columns of three entries give 24 * 3 = 72 up to 37 * 3 - 1 = 110.
    EXPECT_EQ(Shown(), Range(72, 110));
    list->ScrollTo(90);  // column 30 at 3000 lies inside the shown 2550 .. 3450
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -2550);
    list->ScrollTo(150);  // column 50 at 5000: centred
    // Half the view width is taken from the column's 5000, and the sign is turned because the
    // content moves left: -(5000 - 500).
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -4500);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

TEST_F(ScrollViewTest, AMissingTemplateOrScrollRectIsReportedAndShowsNothing) {
    MakeList({100, 1000}, {100, 100});
    list->itemTemplate = nullptr;
    list->InitData(10, true);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "the cell template is missing"));
    // The frame is part of the check: after the reported error the list's per-frame work must cope
    // with having no template.
    Frames(1);
    EXPECT_TRUE(Shown().empty());

    // This object has neither a scroll rect nor a canvas, so it reaches the other error, and the
    // frame after it has to pass as well.
    auto* bare = GameObject::New("Bare");
    bare->AddComponent<RectTransform>();
    auto* orphan = bare->AddComponent<DynamicScrollView>();
    orphan->InitData(10, true);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no scroll rect with a content"));
    Frames(1);
}

TEST_F(ScrollViewTest, ALayoutSetsTheListFields) {
    auto doc = eng::Json::parse(R"({"root": {"name": "List", "components": [
        {"type": "RectTransform", "sizeDelta": [600, 800]},
        {"type": "ScrollRect", "content": {"ref": "Content", "component": "RectTransform"}},
        {"type": "VeyInfiniteScroll", "itemTemplate": {"ref": "Cell"}, "ySpacing": 12, "xSpacing": 8,
         "xStartOffset": 4, "alignCenter": true, "AddWidth": 6, "additionalRender": 3}],
      "children": [
        {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]}]},
        {"name": "Cell", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [180, 90]},
                                                          {"type": "DynamicScrollViewCell"}]}]}})");
    auto* root = eng::LayoutLoader::InstantiateDocument(doc, "Test", nullptr, false);
    auto* l = root->GetComponent<VeyInfiniteScroll>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->itemTemplate.Get(), root->Find("Cell"));
    EXPECT_FLOAT_EQ(l->ySpacing, 12);
    EXPECT_FLOAT_EQ(l->xSpacing, 8);
    EXPECT_FLOAT_EQ(l->xStartOffset, 4);
    EXPECT_TRUE(l->alignCenter);
    EXPECT_EQ(l->AddWidth, 6);
    EXPECT_EQ(l->additionalRender, 3);
    // The layout gives the list no content of its own. The reference comes from the ScrollRect
    // beside it and is already there before InitData.
    EXPECT_EQ(l->contentRectTrans.Get(), RectTransform::Of(root->Find("Content")));
    int filled = 0;
    l->OnFill = [&](int, GameObject*) { ++filled; };
    l->InitData(9, true);
    Frames(1);
    // trunc((600 - 180) / 188) + 1 = 3 columns. Nine entries then make three rows, which fit into
    // the 800-high view, so one frame fills them all.
    EXPECT_EQ(l->col, 3);
    EXPECT_EQ(filled, 9);
}

}  // namespace
