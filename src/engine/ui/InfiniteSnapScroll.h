#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace eng {

/// An endlessly scrolling list that snaps: its items stand in a line at a fixed spacing along one axis,
/// a drag (or wheel) moves them all, an item that leaves one end of the line comes back at the other, and
/// when the motion ends the item nearest to the selection point `pivot` glides onto it with easing.
/// Items keep their place across the axis; along it, item i sits i spacings after the pivot (downward
/// for a vertical list, rightward for a horizontal one) when nothing has scrolled.
class InfiniteSnapScroll : public Component,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IScrollHandler {
public:
    /// The entries, in line order.
    std::vector<Ref<RectTransform>> items;
    /// The selection point the nearest item snaps to (the list's own centre when none).
    Ref<RectTransform> pivot;
    /// Scrolls along y (else along x).
    bool vertical = true;
    /// Distance between neighbouring items' centres; 0 takes the first item's size along the axis.
    float spacing = 0;
    /// Seconds the snap takes.
    float snapDuration = 0.25f;
    /// Whether a released drag coasts on before it snaps.
    bool inertia = true;
    /// Fraction of the coasting speed kept after one second.
    float decelerationRate = 0.135f;
    /// Speed (units per second) under which coasting gives way to the snap.
    float snapSpeed = 300;

    /// The index of the item nearest to the pivot.
    int SelectedIndex() const;
    /// Brings an item onto the pivot the short way round, gliding or at once.
    void SnapTo(int index, bool animate = true);
    /// Places the items again from their current layout (after items, pivot or spacing changed).
    void Rebuild();
    /// How far the line has scrolled, in units along the axis (item i is on the pivot at i spacings).
    float Offset() const { return offset_; }
    /// Scrolls the line to an offset at once (no snap follows).
    void SetOffset(float offset);
    /// The spacing in use.
    float Step() const { return step_; }
    /// Whether a drag, a coast or a snap is under way.
    bool IsMoving() const { return dragging_ || coasting_ || snapping_; }
    bool IsSnapping() const { return snapping_; }
    /// Coasting speed along the line, units per second.
    float Velocity() const { return velocity_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    /// The pointer's place along the axis, in this object's units.
    float AxisOf(Vec2 world) const;
    /// The offset at which the item nearest to the pivot sits on it.
    float NearestStop() const;
    /// Starts the glide of the nearest item onto the pivot.
    void BeginSnap(float target);
    void ApplyPositions();

    float offset_ = 0;
    float step_ = 0;
    /// Per item: its axis coordinate (anchored) that puts it on the pivot.
    std::vector<float> base_;
    bool built_ = false;
    bool dragging_ = false;
    bool coasting_ = false;
    bool snapping_ = false;
    float dragStartPointer_ = 0;
    float dragStartOffset_ = 0;
    float prevOffset_ = 0;
    float velocity_ = 0;
    float snapFrom_ = 0;
    float snapTo_ = 0;
    float snapElapsed_ = 0;
};

}  // namespace eng
