/*
 * Scrolls a list of entries along one axis and brings the nearest one to a selection point.
 * Dragging, wheel and snapping all move the entries through ScrollBy, which also wraps them in
 * endless mode. A nonzero snapLeft_ marks a running snap; LateUpdate advances it, and new input
 * cancels it by clearing the field.
 */
#include "engine/ui/SnapScrollList.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Ease.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float SnapScrollList::OffsetOf(const RectTransform& item) const {
    const RectTransform* p = pivot.Get();
    Matrix2D toParent = item.LocalToParent();
    Vec2 itemPos = toParent.Apply({0, 0});
    // Without a selection point the origin of the parent's space serves as one.
    if (!p) return Axis(itemPos.x, itemPos.y);
    // The selection point expressed in the entries' parent space.
    Matrix2D parentWorld = item.LocalToWorld() * toParent.Inverse();
    Vec2 pivotWorld = p->LocalToWorld().Apply({0, 0});
    Vec2 pivotLocal = parentWorld.Inverse().Apply(pivotWorld);
    return Axis(itemPos.x - pivotLocal.x, itemPos.y - pivotLocal.y);
}

int SnapScrollList::NearestIndex() const {
    const RectTransform* p = pivot.Get();
    int best = -1;
    float bestDist = 0;
    Vec2 target = p ? p->LocalToWorld().Apply({0, 0}) : Vec2{};
    for (size_t i = 0; i < items.size(); ++i) {
        const RectTransform* it = items[i].Get();
        if (!it) continue;
        Vec2 d = it->LocalToWorld().Apply({0, 0}) - target;
        float dist = d.x * d.x + d.y * d.y;
        if (best < 0 || dist < bestDist) {  // the first entry wins ties
            best = static_cast<int>(i);
            bestDist = dist;
        }
    }
    return best;
}

void SnapScrollList::ScrollBy(float delta) {
    size_t live = 0;
    for (auto& r : items)
        if (r) ++live;
    // One lap of the list. Five live entries 100 apart make 500, so an entry at offset 260 moves
    // to -240 and reappears at the other end.
    float total = spacing * static_cast<float>(live);
    for (auto& r : items) {
        RectTransform* it = r.Get();
        if (!it) continue;
        it->anchoredPosition[vertical ? 1 : 0] += delta;
        if (!endless || total <= 0) continue;
        float off = OffsetOf(*it);
        if (off > total * 0.5f)
            it->anchoredPosition[vertical ? 1 : 0] -= total;
        else if (off < -total * 0.5f)
            it->anchoredPosition[vertical ? 1 : 0] += total;
    }
}

void SnapScrollList::SnapToNearest(bool animate) {
    int i = NearestIndex();
    if (i < 0) return;
    float off = OffsetOf(*items[i].Get());
    snapLeft_ = 0;
    if (!animate || snapDuration <= 0) {
        ScrollBy(-off);
        onSelected.Invoke(i);
        return;
    }
    snapTotal_ = -off;
    snapLeft_ = -off;
    snapElapsed_ = 0;
    // Already in place: LateUpdate ignores a zero remainder, so the selection is reported here.
    if (snapLeft_ == 0) onSelected.Invoke(i);
}

void SnapScrollList::OnBeginDrag(PointerEventData& e) {
    snapLeft_ = 0;
    // Starting at the press position lets the OnDrag call below apply the movement made before the
    // drag began.
    lastPointer_ = Axis(e.pressPosition.x, e.pressPosition.y);
    OnDrag(e);
}

void SnapScrollList::OnDrag(PointerEventData& e) {
    float now = Axis(e.position.x, e.position.y);
    float scale = 1;
    if (auto* rt = RectTransform::Of(gameObject())) {
        Matrix2D m = rt->LocalToWorld();
        // Length of the scroll axis in world units. At scale 2, a pointer move of 10 pixels
        // scrolls 5 units.
        float s = vertical ? std::sqrt(m.c * m.c + m.d * m.d) : std::sqrt(m.a * m.a + m.b * m.b);
        if (s > 1e-6f) scale = 1 / s;
    }
    ScrollBy((now - lastPointer_) * scale);
    lastPointer_ = now;
}

void SnapScrollList::OnScroll(PointerEventData& e) {
    float steps = vertical ? -e.scrollDelta.y : e.scrollDelta.x;
    if (steps == 0) steps = vertical ? e.scrollDelta.x : -e.scrollDelta.y;
    snapLeft_ = 0;
    ScrollBy(steps > 0 ? spacing : -spacing);
    SnapToNearest(false);
}

void SnapScrollList::LateUpdate() {
    if (snapLeft_ == 0) return;
    snapElapsed_ += static_cast<float>(Engine::Get().GetTime().deltaTime);
    float t = snapElapsed_ >= snapDuration ? 1 : snapElapsed_ / snapDuration;
    float target = snapTotal_ * ApplyEase(Ease::OutCubic, t);
    // Scrolls by the difference to what was already covered. For a total of -80 at half time the
    // ease gives 0.875, so the target is -70 and -10 remains.
    float moved = snapTotal_ - snapLeft_;
    ScrollBy(target - moved);
    snapLeft_ = snapTotal_ - target;
    if (t >= 1) {
        snapLeft_ = 0;
        onSelected.Invoke(NearestIndex());
    }
}

}  // namespace eng
