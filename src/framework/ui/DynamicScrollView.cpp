/*
 * Turns the content's scroll position into a range of data indices and keeps cells only for that
 * range. InitData comes first: it measures the template and the view, derives the grid and the
 * scroll limits, and recycles what was shown. Update then marks the list dirty once the content
 * has moved far enough, and RefreshStep lets one of the two layouts place cells through ShowCell
 * before the ones left outside go to the pool. Both scroll methods move only the content, so the
 * cells follow at a later layout.
 */
#include "framework/ui/DynamicScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"

namespace {

/// Cuts toward zero, as an int (NaN gives 0, values past the int range give its ends).
int Trunc(double v) {
    // NaN makes both comparisons below false and would reach the cast, which is undefined for NaN
    // and for values outside the int range.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

/// a / step cut toward zero; 0 for a step that is not positive (a template of no size fits nothing).
int TruncDiv(float a, float step) {
    // Cutting toward zero means a slightly negative a also gives 0: -30 over a step of 110 is 0,
    // not -1.
    return step > 0 ? Trunc(static_cast<double>(a) / step) : 0;
}

/// The lower bound is tested first, so hi below lo gives hi for every v of at least lo.
float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

/// Number of lines (rows or columns) that count entries fill, `across` to a line.
int LineCount(int count, int across) {
    // 10 entries at 4 to a line give 2 full lines and a started one, so 3; no entries give 0.
    return count / across + (count % across != 0 ? 1 : 0);
}

}  // namespace

// The static is built on the first call, so OnFill gets a ready callback even in a list
// constructed during static initialisation.
const DynamicScrollView::FillCallback& DynamicScrollView::DefaultFill() {
    static const FillCallback fill = [](int, eng::GameObject*) {};
    return fill;
}

void DynamicScrollView::Awake() {
    scrollRect = GetGameObject().GetComponent<eng::ScrollRect>();
    if (auto* sr = scrollRect.Get()) contentRectTrans = sr->content;
    scrollViewRectTrans = eng::RectTransform::Of(gameObject());
}

// Looks up just the references that are still empty, so it is cheap to call before each piece of
// work. False means the content or the view is missing and nothing may be laid out or moved.
bool DynamicScrollView::Bind() {
    if (!scrollRect) scrollRect = GetGameObject().GetComponent<eng::ScrollRect>();
    if (!contentRectTrans)
        if (auto* sr = scrollRect.Get()) contentRectTrans = sr->content;
    if (!scrollViewRectTrans) scrollViewRectTrans = eng::RectTransform::Of(gameObject());
    return contentRectTrans && scrollViewRectTrans;
}

bool DynamicScrollView::IsVertical() const {
    auto* sr = scrollRect.Get();
    // Without a scroll rect the list counts as vertical.
    return !sr || sr->vertical;
}

void DynamicScrollView::InitData(int count, bool toPosZero) {
    if (!Bind()) {
        eng::Log::Error("DynamicScrollView {0}: no scroll rect with a content", GetGameObject().GetName());
        return;
    }
    auto* templ = itemTemplate.Get();
    if (auto* rt = eng::RectTransform::Of(templ)) {
        itemWidth = rt->sizeDelta.x;
        itemHeight = rt->sizeDelta.y;
    } else {
        eng::Log::Error("DynamicScrollView {0}: the cell template is missing", GetGameObject().GetName());
    }
    eng::Rect view = scrollViewRectTrans->GetRect();
    scrollViewWidth = view.width;
    scrollViewHeight = view.height;
    eng::Log::Info("TessaryUILuaScrollView Width: {0} Height: {1}", scrollViewWidth, scrollViewHeight);

    dataCount = count;
    // Placing is left to the next Update or Refresh. A count of 0 or less needs none: the shown
    // cells are recycled below, and Update returns early.
    isDirty = true;
    int entries = std::max(count, 0);
    auto* content = contentRectTrans.Get();
    if (IsVertical()) {
        // The first column has no gap before it, hence the one cell width taken off. A view of 500
        // with cells of 100 and gaps of 10 gives 400 / 110, cut to 3, plus 1: 4 columns. A view
        // narrower than a cell still gets one column, which keeps the later divisions by col
        // valid.
        col = std::max(TruncDiv(scrollViewWidth - itemWidth, itemWidth + xSpacing), 0) + 1;
        if (alignCenter) {
            // Continuing the example, 4 columns and 3 gaps take 430 of 500, so 70 is left and the
            // columns shift right by 35.
            float rest = scrollViewWidth - (itemWidth * col + xSpacing * (col - 1));
            if (rest > 0)
                alignCenterOfXOffset = rest * 0.5f;
            else
                eng::Log::Error("逻辑错误，Item列占用已经超过ScrollView宽度");
        }
        int rows = LineCount(entries, col);
        // Each row brings a gap but the last one needs none: 3 rows of height 50 with gaps of 10
        // take 60 * 3 - 10 = 170.
        float contentH = (itemHeight + ySpacing) * rows - ySpacing;
        content->SetSizeWithCurrentAnchors(eng::RectAxis::Vertical, contentH);
        content->SetSizeWithCurrentAnchors(eng::RectAxis::Horizontal, scrollViewWidth);
        minContentY = 0;
        // The extra row covers the one cut by the view's edge: a view of 300 with a step of 60
        // gives 5 + 1 = 6.
        maxRowInVerticle = TruncDiv(scrollViewHeight, itemHeight + ySpacing) + 1;
        maxContentY = contentH - scrollViewHeight;
    } else {
        row = std::max(TruncDiv(scrollViewHeight - itemHeight, itemHeight + ySpacing), 0) + 1;
        int cols = LineCount(entries, row);
        float contentW =
            xStartOffset + ((itemWidth + xSpacing) * cols - xSpacing) + static_cast<float>(AddWidth);
        content->SetSizeWithCurrentAnchors(eng::RectAxis::Horizontal, contentW);
        content->SetSizeWithCurrentAnchors(eng::RectAxis::Vertical, scrollViewHeight);
        minContentX = 0;
        maxColInHorizontal = TruncDiv(scrollViewWidth, itemWidth + xSpacing) + 1;
        maxContentX = contentW - scrollViewWidth;
    }

    // RecycleIndex erases from the map, which would invalidate the iterator of a loop running over
    // it, so the indices are copied first. All cells must go because the new grid may give an
    // index another position, and ShowCell does not move a cell already shown.
    std::vector<int> shown;
    shown.reserve(renderedItemIndexDict.size());
    for (auto& [index, cell] : renderedItemIndexDict) shown.push_back(index);
    for (int index : shown) RecycleIndex(index);

    if (toPosZero) {
        // A tween still running would pull the content away from the origin again.
        scrollTween_.Kill();
        if (auto* sr = scrollRect.Get()) {
            sr->SetEnabled(false);  // off and on again stops any motion
            sr->SetEnabled(true);
        }
        content->SetAnchoredPosition3D({0, 0, 0});
    }
}

void DynamicScrollView::Update() {
    if (dataCount <= 0 || !contentRectTrans) return;
    eng::Vec3 pos = contentRectTrans->AnchoredPosition3D();
    float moved = IsVertical() ? pos.y - lastRectTransAnchorPos.y : pos.x - lastRectTransAnchorPos.x;
    // The distance counts from the last trigger, not the last frame, so slow scrolling adds up: at
    // 4 units a frame the third frame reaches 12 and passes the limit of 10.
    if (std::fabs(moved) > kRelayoutDistance) {
        lastRectTransAnchorPos = pos;
        isDirty = true;
    }
    RefreshStep(false);
}

void DynamicScrollView::Refresh(bool dataChanged) {
    isDirty = true;
    RefreshStep(dataChanged);
}

void DynamicScrollView::RefreshStep(bool dataChanged) {
    // When Bind fails the mark stays set, so the layout is tried again on a later call.
    if (!isDirty || !Bind()) return;
    // Cleared before the layout, so that an InitData called from a fill callback can mark the list
    // dirty again without the mark being lost.
    isDirty = false;
    tmpCacheIdList.clear();
    if (IsVertical())
        VerticalLayout(dataChanged);
    else
        HorizontalLayout(dataChanged);
    // Cells that left the range reach the pool only now, after the layout took what it needed, so
    // they are reused from the next layout on. The layouts just collect indices, as erasing during
    // their walk over the map would break it.
    for (int index : tmpCacheIdList) RecycleIndex(index);
    tmpCacheIdList.clear();
    KeepCellsInIndexOrder();
}

void DynamicScrollView::KeepCellsInIndexOrder() {
    // Cells draw in sibling order, and a cell from the pool keeps its old place among its siblings: without
    // this, what a row draws over its neighbour (a path from one row into the next) would depend on how
    // the list was scrolled.
    int previous = -1;
    bool ordered = true;
    // The map runs in ascending index order, so sibling positions have to rise along it. Cells 3,
    // 4 and 5 at positions 2, 0 and 1 fail at cell 4.
    for (auto& [index, cell] : renderedItemIndexDict) {
        if (!cell) continue;
        int sibling = cell->gameObject()->GetSiblingIndex();
        if (sibling < previous) {
            ordered = false;
            break;
        }
        previous = sibling;
    }
    if (ordered) return;
    // Sending each cell to the end in ascending order leaves them in index order behind the pooled
    // ones.
    for (auto& [index, cell] : renderedItemIndexDict)
        if (cell) cell->gameObject()->SetAsLastSibling();
}

void DynamicScrollView::CollectOutside(int first, int last) {
    for (auto& [index, cell] : renderedItemIndexDict)
        if (index < first || index > last) tmpCacheIdList.push_back(index);
}

namespace {

/// The index range [first, last] of `lines` lines from startLine, `across` entries to a line (kept in
/// the int range).
std::pair<int, int> IndexRange(int startLine, int64_t lines, int across) {
    auto clampInt = [](int64_t v) {
        return static_cast<int>(
            std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    int64_t first = static_cast<int64_t>(startLine) * across;
    int64_t last = static_cast<int64_t>(across) * (startLine + lines) - 1;
    return {clampInt(first), clampInt(last)};
}

}  // namespace

void DynamicScrollView::VerticalLayout(bool dataChanged) {
    float y = contentRectTrans->anchoredPosition.y;
    currStartRenderY = y;
    currEndRenderY = y + scrollViewHeight;
    float step = itemHeight + ySpacing;
    // The content's y grows as the list scrolls down; a pull past the top counts as 0. One row
    // above the first visible one is kept as a margin: y 200 with a step of 60 gives 3 - 1 = row
    // 2.
    int startRow = std::max(TruncDiv(std::max(y, 0.0f), step) - 1, 0);
    auto [first, last] =
        IndexRange(startRow, static_cast<int64_t>(maxRowInVerticle) + additionalRender + 1, col);
    CollectOutside(first, last);
    float xOffset = alignCenter ? alignCenterOfXOffset : 0;
    for (int64_t index = first; index <= last && index < dataCount; ++index) {
        int i = static_cast<int>(index);
        // Entries fill a row from left to right, and rows go down along negative y. With 4
        // columns, steps of 110 and 60 and no centring, index 9 is column 1 of row 2, at (110,
        // -120).
        ShowCell(i,
                 {(itemWidth + xSpacing) * static_cast<float>(i % col) + xOffset,
                  -step * static_cast<float>(i / col), 0},
                 dataChanged);
    }
}

void DynamicScrollView::HorizontalLayout(bool dataChanged) {
    float x = contentRectTrans->anchoredPosition.x;
    currStartRenderX = x;
    currEndRenderX = x + scrollViewWidth;
    float step = itemWidth + xSpacing;
    // The content's x falls below 0 as the list scrolls right, so its absolute value is the
    // distance scrolled. At x -250 and a step of 110 the range starts at column 2 - 1 = 1.
    int startCol = std::max(TruncDiv(std::fabs(std::min(x, 0.0f)), step) - 1, 0);
    auto [first, last] = IndexRange(startCol, static_cast<int64_t>(maxColInHorizontal) + 2, row);
    CollectOutside(first, last);
    for (int64_t index = first; index <= last && index < dataCount; ++index) {
        int i = static_cast<int>(index);
        // Here entries fill a column from top to bottom before the next begins: with 3 rows, index
        // 7 is row 1 of column 2.
        ShowCell(i,
                 {xStartOffset + step * static_cast<float>(i / row),
                  -(itemHeight + ySpacing) * static_cast<float>(i % row), 0},
                 dataChanged);
    }
}

void DynamicScrollView::ShowCell(int index, eng::Vec3 position, bool dataChanged) {
    if (auto it = renderedItemIndexDict.find(index); it != renderedItemIndexDict.end()) {
        if (auto* cell = it->second.Get()) {
            // A shown cell keeps its place and is refilled only when the data changed, so plain
            // scrolling costs no fill for cells that stay in range.
            if (dataChanged && OnFill) OnFill(index, cell->gameObject());
            return;
        }
        renderedItemIndexDict.erase(it);  // destroyed by someone else: show the index afresh
    }
    DynamicScrollViewCell* cell = TakeCell();
    // The index stays out of the map when no cell could be had, so a later layout asks for it
    // again.
    if (!cell) return;
    renderedItemIndexDict[index] = cell;
    if (auto* rt = cell->rectTrans.Get()) rt->SetAnchoredPosition3D(position);
    if (OnFill) OnFill(index, cell->gameObject());
}

DynamicScrollViewCell* DynamicScrollView::TakeCell() {
    // A pooled cell may have been destroyed in the meantime; its empty reference is dropped and
    // the next one tried. A reused cell still shows its old entry until ShowCell has it filled.
    while (!pool.empty()) {
        auto* cell = pool.front().Get();
        pool.pop_front();
        if (cell) return cell;
    }
    auto* templ = itemTemplate.Get();
    if (!templ) return nullptr;
    eng::GameObject* copy = nullptr;
    try {
        copy = eng::LayoutLoader::Copy(templ, contentRectTrans.Get()->gameObject(), false);
    } catch (const std::exception& e) {
        eng::Log::Error("DynamicScrollView {0}: cannot copy the cell template: {1}",
                        GetGameObject().GetName(), e.what());
        return nullptr;
    }
    // A template is usually kept inactive out of sight; its cells are shown.
    copy->SetActive(true);
    auto* rt = eng::RectTransform::Of(copy);
    if (rt) rt->localScale = {1, 1, 1};
    auto* cell = copy->GetComponent<DynamicScrollViewCell>();
    if (!cell) {
        eng::Log::Error("DynamicScrollView {0}: the cell template carries no DynamicScrollViewCell",
                        GetGameObject().GetName());
        // The list tracks cells by this component, so one is added to keep the copy usable despite
        // the logged error.
        cell = copy->AddComponent<DynamicScrollViewCell>();
    }
    cell->rectTrans = rt;
    return cell;
}

void DynamicScrollView::RecycleIndex(int index) {
    auto it = renderedItemIndexDict.find(index);
    if (it == renderedItemIndexDict.end()) return;
    // Copied before the erase, which destroys the map's own reference.
    eng::Ref<DynamicScrollViewCell> cell = it->second;
    renderedItemIndexDict.erase(it);
    if (!cell) return;
    // The cell is moved out of view rather than deactivated, so it stays active while it waits.
    if (auto* rt = cell->rectTrans.Get()) rt->SetAnchoredPosition3D(kPoolPosition);
    pool.push_back(cell);
}

void DynamicScrollView::ScrollTo(eng::Vec2 anchorPos, float duration) {
    if (!Bind()) return;
    // Only y is held to the limits; x is used as given.
    eng::Vec2 to{anchorPos.x, Clamp(anchorPos.y, minContentY, maxContentY)};
    // An earlier tween and the scroll rect's own motion would both go on moving the content
    // against the new target.
    scrollTween_.Kill();
    if (auto* sr = scrollRect.Get()) sr->StopMovement();
    if (duration > 0)
        scrollTween_ =
            eng::Tween::AnchorPos(contentRectTrans.Get(), to, duration).SetEase(eng::Ease::OutQuad);
    else
        contentRectTrans->anchoredPosition = to;
}

void DynamicScrollView::ScrollToWithDuration(int index, float duration) {
    if (IsVertical()) {
        float step = itemHeight + ySpacing;
        float rowTop = step * static_cast<float>(index / col);
        // The view's range dates from the last layout, so it can lag a little behind the content.
        // With 200 to 500 in view and a step of 60, row 7 at 420 fits whole and nothing moves; row
        // 8 at 480 does not, so the content goes to 480 - 150 = 330, putting the row's top at
        // mid-view, unless a limit holds it back.
        if (currStartRenderY <= rowTop && rowTop <= currEndRenderY - step) return;
        MoveContent({0, Clamp(rowTop - scrollViewHeight * 0.5f, minContentY, maxContentY), 0}, duration);
    } else {
        // The content's x is 0 or negative while columns lie at positive distances: compare the column
        // with the part of the content in view.
        float step = itemWidth + xSpacing;
        float colLeft = step * static_cast<float>(index / row);
        float shownFrom = -currStartRenderX;
        float shownTo = shownFrom + (currEndRenderX - currStartRenderX);
        if (shownFrom <= colLeft && colLeft <= shownTo - step) return;
        // The limits are positive distances, so the clamp comes before the sign change. With a
        // view of 500, a column at 660 gives 660 - 250 = 410 and an x of -410, if the limits allow
        // it.
        MoveContent({-Clamp(colLeft - scrollViewWidth * 0.5f, minContentX, maxContentX), 0, 0}, duration);
    }
}

// Sets every axis of the position, so the zeros passed by ScrollToWithDuration also reset the
// cross axis.
void DynamicScrollView::MoveContent(eng::Vec3 to, float duration) {
    if (!Bind()) return;
    scrollTween_.Kill();
    if (auto* sr = scrollRect.Get()) sr->StopMovement();
    if (duration > 0)
        scrollTween_ =
            eng::Tween::AnchorPos3D(contentRectTrans.Get(), to, duration).SetEase(eng::Ease::OutQuad);
    else
        contentRectTrans->SetAnchoredPosition3D(to);
}

float DynamicScrollView::GetItemStartXPos(int index) const {
    // row is a public field, so the divisor is held to at least 1.
    return (itemWidth + xSpacing) * static_cast<float>(index / std::max(row, 1));
}

float DynamicScrollView::GetItemStartYPos(int index) const {
    // Entries of one row share the result: with 4 columns and a step of 60, indices 8 to 11 all
    // give 120.
    return (itemHeight + ySpacing) * static_cast<float>(index / std::max(col, 1));
}
