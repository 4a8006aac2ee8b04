#pragma once
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Vec3.h"
#include "framework/ui/DynamicScrollViewCell.h"

/// A recycling list next to a scroll rect: lays out a grid for dataCount entries from the cell template's
/// size and the view's size, keeps cells only for the rows in view plus a margin, and as the content moves
/// sends cells that left the range to a pool and places pooled cells on the rows that came into view,
/// asking the owner to fill each through OnFill. A vertical scroll rect makes a list of rows (columns fill
/// the width), otherwise a list of columns (rows fill the height). Cells sit at anchored positions inside
/// the content: the first at (0, 0), columns to the right, rows downward.
class DynamicScrollView : public eng::Component {
public:
    /// Fills a cell (its object) for a data index.
    using FillCallback = std::function<void(int dataIndex, eng::GameObject* cell)>;

    /// Where recycled cells wait, far outside any view.
    static constexpr eng::Vec3 kPoolPosition{20000, 0, 0};
    /// How far the content must move on the scroll axis before the cells are laid out again.
    static constexpr float kRelayoutDistance = 10;

    /// The cell template; it carries a DynamicScrollViewCell (or a subclass).
    eng::Ref<eng::GameObject> itemTemplate;
    /// Cell size, taken from the template by InitData.
    float itemWidth = 0;
    float itemHeight = 0;
    /// Gap between rows and between columns.
    float ySpacing = 0;
    float xSpacing = 0;
    /// Left margin of a horizontal list.
    float xStartOffset = 0;
    /// Centres the columns of a vertical list in the view.
    bool alignCenter = false;
    /// Extra width after the last column of a horizontal list.
    int AddWidth = 0;
    /// Rows kept beyond the visible ones in a vertical list.
    int additionalRender = 2;
    /// Fills a cell for a data index; owners replace the default, which does nothing.
    FillCallback OnFill = DefaultFill();

    /// Left offset that centres the columns.
    float alignCenterOfXOffset = 0;
    /// The scroll rect on this object, its content and its own rect transform (whose rect is the view).
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::RectTransform> contentRectTrans;
    eng::Ref<eng::RectTransform> scrollViewRectTrans;
    /// A relayout is due.
    bool isDirty = false;
    /// Content position at the last relayout trigger.
    eng::Vec3 lastRectTransAnchorPos{0, 0, 0};
    /// Number of entries.
    int dataCount = 0;
    /// The cell showing each shown data index.
    std::map<int, eng::Ref<DynamicScrollViewCell>> renderedItemIndexDict;
    /// Indexes to recycle after a layout.
    std::vector<int> tmpCacheIdList;
    /// View size.
    float scrollViewWidth = 0;
    float scrollViewHeight = 0;
    /// Cells waiting for reuse, oldest first.
    std::deque<eng::Ref<DynamicScrollViewCell>> pool;
    /// Columns of a vertical list, rows of a horizontal list.
    int col = 1;
    int row = 1;
    /// Rows (columns) that fit in the view, plus one.
    int maxRowInVerticle = 0;
    int maxColInHorizontal = 0;
    /// Scroll limits and the view's range on the content at the last layout.
    float minContentY = 0, maxContentY = 0, currStartRenderY = 0, currEndRenderY = 0;
    float minContentX = 0, maxContentX = 0, currStartRenderX = 0, currEndRenderX = 0;

    /// Lays the list out for count entries: grid, content size and scroll limits; recycles every shown
    /// cell. With toPosZero the content stops and goes back to (0, 0, 0). Cells are placed on the next
    /// frame or Refresh.
    void InitData(int count, bool toPosZero);
    /// Lays the cells out at once; with dataChanged every shown cell is filled again (none moves).
    void Refresh(bool dataChanged);
    /// Moves the content to (x, y clamped to the scroll limits): tweened over duration seconds, or at once.
    void ScrollTo(eng::Vec2 anchorPos, float duration);
    /// Brings an entry's row (column) into view at once, unless it is already in view.
    void ScrollTo(int index) { ScrollToWithDuration(index, 0); }
    /// Brings an entry's row (column) into view over duration seconds, unless it is already in view.
    void ScrollToWithDuration(int index, float duration);
    /// Left edge of an entry's column in a horizontal list.
    float GetItemStartXPos(int index) const;
    /// Distance of an entry's row from the top in a vertical list.
    float GetItemStartYPos(int index) const;
    /// The cell size.
    eng::Vec2 GetItemRect(int index) const { return {itemWidth, itemHeight}; }
    /// Whether the list scrolls vertically (the scroll rect's vertical switch).
    bool IsVertical() const;
    /// Cells made so far (shown and pooled).
    size_t CellCount() const { return renderedItemIndexDict.size() + pool.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    static const FillCallback& DefaultFill();
    /// Fills in the scroll rect, its content and the view when they were not there at creation.
    bool Bind();
    void RefreshStep(bool dataChanged);
    void VerticalLayout(bool dataChanged);
    void HorizontalLayout(bool dataChanged);
    /// Marks every shown index outside [first, last] for recycling.
    void CollectOutside(int first, int last);
    void ShowCell(int index, eng::Vec3 position, bool dataChanged);
    void RecycleIndex(int index);
    /// Puts the shown cells among their siblings in the order of their indices.
    void KeepCellsInIndexOrder();
    /// A pooled cell, or a new copy of the template under the content.
    DynamicScrollViewCell* TakeCell();
    /// Moves the content over duration seconds (at once for 0 or less).
    void MoveContent(eng::Vec3 to, float duration);

    eng::Tween scrollTween_;
};
