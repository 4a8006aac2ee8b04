#include "engine/ui/InfiniteSnapScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {

/// Ease-out cubic: quick at first, settling gently onto the pivot.
float EaseOutCubic(float t) {
    float u = t - 1;
    return u * u * u + 1;
}

/// A distance along the line folded into [-length / 2, length / 2): where an item stands relative to the
/// pivot once the line wraps round.
float Wrap(float p, float length) {
    float w = std::fmod(p + length * 0.5f, length);
    if (w < 0) w += length;
    return w - length * 0.5f;
}

}  // namespace

void InfiniteSnapScroll::Start() { Rebuild(); }

void InfiniteSnapScroll::OnDisable() {
    // Whatever was under way ends where it is; the next enable starts still.
    dragging_ = coasting_ = false;
    if (snapping_) {
        snapping_ = false;
        offset_ = snapTo_;
        ApplyPositions();
    }
    velocity_ = 0;
}

void InfiniteSnapScroll::Rebuild() {
    built_ = true;
    base_.assign(items.size(), 0);
    step_ = spacing;
    if (step_ <= 0)
        for (auto& item : items)
            if (auto* rt = item.Get()) {
                Rect r = rt->GetRect();
                step_ = vertical ? r.height : r.width;
                break;
            }
    if (step_ <= 0) step_ = 1;

    // The selection point: the pivot object's own pivot, or else the centre of this list.
    Vec2 pivotWorld;
    if (auto* p = pivot.Get()) pivotWorld = p->LocalToWorld().Apply({0, 0});
    else if (auto* self = RectTransform::Of(gameObject())) pivotWorld = self->LocalToWorld().Apply(self->GetRect().Center());
    else return;
    int axis = vertical ? 1 : 0;
    for (size_t i = 0; i < items.size(); ++i) {
        auto* rt = items[i].Get();
        if (!rt) continue;
        Matrix2D toParent = rt->LocalToParent();
        Matrix2D parentWorld = rt->LocalToWorld() * toParent.Inverse();
        Vec2 want = parentWorld.Inverse().Apply(pivotWorld);
        Vec2 now = toParent.Apply({0, 0});
        base_[i] = rt->anchoredPosition[axis] + (want[axis] - now[axis]);
    }
    ApplyPositions();
}

void InfiniteSnapScroll::ApplyPositions() {
    if (!built_) return;
    size_t n = items.size();
    float length = step_ * static_cast<float>(n);
    int axis = vertical ? 1 : 0;
    float dir = vertical ? -1.0f : 1.0f;  // later items below (vertical) or to the right
    for (size_t i = 0; i < n && i < base_.size(); ++i) {
        auto* rt = items[i].Get();
        if (!rt) continue;
        float along = step_ * static_cast<float>(i) - offset_;
        if (n > 1) along = Wrap(along, length);
        rt->anchoredPosition[axis] = base_[i] + dir * along;
    }
}

int InfiniteSnapScroll::SelectedIndex() const {
    int n = static_cast<int>(items.size());
    if (n == 0 || step_ <= 0) return 0;
    long long k = std::llround(offset_ / step_);
    return static_cast<int>(((k % n) + n) % n);
}

void InfiniteSnapScroll::SnapTo(int index, bool animate) {
    int n = static_cast<int>(items.size());
    if (n == 0) return;
    if (!built_) Rebuild();
    index = ((index % n) + n) % n;
    // The equivalent offset of that item nearest to where the line is now.
    float length = step_ * static_cast<float>(n);
    float target = step_ * static_cast<float>(index);
    if (n > 1) target = offset_ + Wrap(target - offset_, length);
    dragging_ = coasting_ = false;
    velocity_ = 0;
    if (animate && snapDuration > 0) {
        BeginSnap(target);
    } else {
        snapping_ = false;
        offset_ = target;
        ApplyPositions();
    }
}

void InfiniteSnapScroll::SetOffset(float offset) {
    if (!built_) Rebuild();
    dragging_ = coasting_ = snapping_ = false;
    velocity_ = 0;
    offset_ = offset;
    ApplyPositions();
}

void InfiniteSnapScroll::BeginSnap(float target) {
    coasting_ = false;
    velocity_ = 0;
    snapFrom_ = offset_;
    snapTo_ = target;
    snapElapsed_ = 0;
    snapping_ = true;
    if (snapDuration <= 0 || std::fabs(snapTo_ - snapFrom_) < 1e-4f) {
        snapping_ = false;
        offset_ = snapTo_;
        ApplyPositions();
    }
}

float InfiniteSnapScroll::NearestStop() const {
    if (items.size() <= 1) return 0;  // a lone item has one place: on the pivot
    return std::round(offset_ / step_) * step_;
}

float InfiniteSnapScroll::AxisOf(Vec2 world) const {
    auto* self = RectTransform::Of(gameObject());
    Vec2 local = self ? self->WorldToLocal(world) : world;
    return vertical ? local.y : local.x;
}

void InfiniteSnapScroll::OnInitializePotentialDrag(PointerEventData&) {
    // A touch holds the line where it is.
    coasting_ = false;
    velocity_ = 0;
}

void InfiniteSnapScroll::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || items.empty()) return;
    if (!built_) Rebuild();
    snapping_ = coasting_ = false;
    dragging_ = true;
    velocity_ = 0;
    dragStartPointer_ = AxisOf(e.pressPosition);
    dragStartOffset_ = offset_;
    prevOffset_ = offset_;
}

void InfiniteSnapScroll::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    float moved = AxisOf(e.position) - dragStartPointer_;
    // Pulling up brings later items up (vertical); pulling right brings earlier ones in (horizontal).
    offset_ = vertical ? dragStartOffset_ + moved : dragStartOffset_ - moved;
    ApplyPositions();
}

void InfiniteSnapScroll::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    if (inertia && std::fabs(velocity_) > snapSpeed) coasting_ = true;
    else BeginSnap(NearestStop());
}

void InfiniteSnapScroll::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || items.empty() || dragging_) return;
    float steps = vertical ? e.scrollDelta.y : e.scrollDelta.x;
    if (steps == 0) steps = vertical ? e.scrollDelta.x : e.scrollDelta.y;
    if (steps == 0 || items.size() <= 1) return;
    if (!built_) Rebuild();
    // One item per wheel step: away from the user shows the earlier items.
    float count = std::max(1.0f, std::round(std::fabs(steps)));
    float from = snapping_ ? snapTo_ : NearestStop();
    BeginSnap(from + (steps > 0 ? -step_ : step_) * count);
}

void InfiniteSnapScroll::Update() {
    float dt = static_cast<float>(Engine::Get().GetTime().deltaTime);
    if (!built_ || dt <= 0) return;
    if (dragging_) {
        float now = (offset_ - prevOffset_) / dt;
        velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
        prevOffset_ = offset_;
        return;
    }
    if (coasting_) {
        velocity_ *= std::pow(decelerationRate, dt);
        offset_ += velocity_ * dt;
        if (std::fabs(velocity_) <= snapSpeed) {
            // Glide onto the item the line is heading for.
            BeginSnap(NearestStop());
        }
        ApplyPositions();
        return;
    }
    if (snapping_) {
        snapElapsed_ += dt;
        float t = std::min(1.0f, snapElapsed_ / snapDuration);
        offset_ = snapFrom_ + (snapTo_ - snapFrom_) * EaseOutCubic(t);
        if (t >= 1) {
            snapping_ = false;
            offset_ = snapTo_;
            // Keep the offset within one turn of the line so it never loses precision.
            float length = step_ * static_cast<float>(items.size());
            if (items.size() > 1 && length > 0) {
                offset_ = std::fmod(offset_, length);
                if (offset_ < 0) offset_ += length;
            }
        }
        ApplyPositions();
    }
}

}  // namespace eng
