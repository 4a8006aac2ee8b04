#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

/// A list that scrolls endlessly and snaps an entry onto a selection point: dragging or the wheel moves
/// every entry along the axis, entries that leave one end come back at the other (with endless), and on
/// release the entry nearest the selection point glides onto it. The entries share one parent and stand
/// `spacing` apart.
class SnapScrollList : public Component,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IScrollHandler {
public:
    std::vector<Ref<RectTransform>> items;
    /// The selection point.
    Ref<RectTransform> pivot;
    bool vertical = true;
    float spacing = 100;
    bool endless = true;
    /// Seconds the glide onto the selection point takes.
    float snapDuration = 0.2f;
    /// Runs with the index of the entry that came to rest on the selection point.
    UiEvent<int> onSelected;

    /// Index of the entry nearest the selection point (world distance), or -1 without entries.
    int NearestIndex() const;
    /// Moves every entry along the axis (UI units of the entries' parent), wrapping when endless.
    void ScrollBy(float delta);
    /// Brings the nearest entry onto the selection point, gliding or at once.
    void SnapToNearest(bool animate = true);
    bool IsSnapping() const { return snapLeft_ != 0; }

    void OnInitializePotentialDrag(PointerEventData& e) override { snapLeft_ = 0; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override { SnapToNearest(true); }
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override { snapLeft_ = 0; }

private:
    /// Offset of an entry from the selection point along the axis, in the entries' parent space.
    float OffsetOf(const RectTransform& item) const;
    float Axis(float x, float y) const { return vertical ? y : x; }

    float lastPointer_ = 0;
    float snapLeft_ = 0;
    float snapTotal_ = 0;
    float snapElapsed_ = 0;
};

}  // namespace eng
