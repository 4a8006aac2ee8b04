/*
 * Moves content under a viewport by drag, wheel, inertia and spring. The input handlers write the
 * content's anchored position at once. LateUpdate then applies spring and inertia while no drag is
 * on, measures velocity during a drag, and reports movement by comparing with the position it last
 * saw, so changes made by the setters are reported there as well. CalculateOffset is the shared
 * edge test and relies on ContentBounds padding small content to the view's size.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// Distance shown for a pull past the edge: it grows ever more slowly and stays below the view
// size. A pull of 100 on a view of 200 gives s = 1.275 and shows about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = std::fabs(overStretching) * 0.55f / viewSize + 1;
    return (1 - 1 / s) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

/// A critically damped spring step toward target (the classic smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), the decay of the spring over this step.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The step reached or passed the target: stop exactly there, which also makes the velocity
    // zero. The division needs dt above zero, which LateUpdate checks before calling.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() {
    if (auto* v = viewport.Get()) return v;
    return RectTransform::Of(gameObject());
}

Rect ScrollRect::ViewBounds() {
    auto* v = View();
    return v ? v->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() {
    auto* c = content.Get();
    auto* v = View();
    if (!c || !v) return Rect{};
    // Content local to world to view local; all four corners are mapped because the content may be
    // rotated or scaled relative to the view.
    Matrix2D toView = v->LocalToWorld().Inverse() * c->LocalToWorld();
    Rect r = c->GetRect();
    Vec2 p[4] = {toView.Apply({r.x, r.y}), toView.Apply({r.x, r.YMax()}), toView.Apply({r.XMax(), r.YMax()}),
                 toView.Apply({r.XMax(), r.y})};
    Vec2 mn = p[0], mx = p[0];
    for (auto& q : p) {
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    // Content smaller than the view is padded to the view's size around its pivot.
    Rect view = ViewBounds();
    Vec2 size = mx - mn, center = (mn + mx) * 0.5f;
    for (int axis = 0; axis < 2; ++axis) {
        float excess = view.Size()[axis] - size[axis];
        if (excess > 0) {
            // Content 300 high with pivot y 1 in a view of 500 has an excess of 200: the centre
            // drops by 100 and the size becomes 500, so the top edge stays put.
            center[axis] -= excess * (c->pivot[axis] - 0.5f);
            size[axis] = view.Size()[axis];
        }
    }
    return Rect(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
}

// Returns the correction that closes a gap at an edge after a move by delta. With a view from 0 to
// 100 and content from 10 to 210, minOffset is -10 and the content must go back by 10. Since the
// bounds are at least as large as the view, a gap opens on one side at a time; the small tolerance
// ignores rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset;
    if (movementType == ScrollMovementType::Unrestricted) return offset;
    Rect view = ViewBounds(), cb = ContentBounds();
    Vec2 mn = cb.Min(), mx = cb.Max();
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        float minOffset = view.x - mn.x, maxOffset = view.XMax() - mx.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = view.YMax() - mx.y, minOffset = view.y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 pos) {
    auto* c = content.Get();
    if (!c) return;
    if (!horizontal) pos.x = c->anchoredPosition.x;
    if (!vertical) pos.y = c->anchoredPosition.y;
    c->anchoredPosition = pos;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    auto* c = content.Get();
    auto* v = View();
    if (!c || !v || !IsActiveAndEnabled()) return;
    pointerStart_ = v->WorldToLocal(e.pressPosition);  // follow the finger from where it went down
    contentStart_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    auto* c = content.Get();
    auto* v = View();
    if (!dragging_ || !c || !v || !IsActiveAndEnabled()) return;
    // Measured from the start of the drag rather than added up per event, so a pull past the edge
    // has to be undone before the content leaves it again.
    Vec2 pos = contentStart_ + (v->WorldToLocal(e.position) - pointerStart_);
    Vec2 offset = CalculateOffset(pos - c->anchoredPosition);
    pos += offset;
    // Adding the offset put the content on the edge; elastic mode gives part of the pull back. An
    // offset of -100 on a view of 200 ends about 43 past the edge.
    if (movementType == ScrollMovementType::Elastic) {
        Vec2 viewSize = ViewBounds().Size();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    auto* c = content.Get();
    if (!c || !IsActiveAndEnabled()) return;
    Vec2 delta = e.scrollDelta;
    delta.y = -delta.y;  // wheel away from the user shows what is above
    if (vertical && !horizontal) {
        // On a one-axis view the stronger wheel component drives that axis, so a sideways wheel
        // also scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Stays set until the end of the next LateUpdate, where it makes the spring three times
    // slower.
    scrolling_ = true;
    Vec2 pos = c->anchoredPosition + delta * scrollSensitivity;
    if (movementType == ScrollMovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
    SetContentPosition(pos);
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate take the current position as its baseline, so moves made while
    // disabled are neither reported nor measured as speed.
    havePrev_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity = {};
}

void ScrollRect::LateUpdate() {
    auto* c = content.Get();
    if (!c) return;
    float dt = static_cast<float>(Engine::Get().GetTime().deltaTime);
    if (!havePrev_) {
        prevPosition_ = c->anchoredPosition;
        havePrev_ = true;
    }
    Vec2 offset = CalculateOffset({});
    if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            bool enabled = axis == 0 ? horizontal : vertical;
            if (!enabled) {
                velocity[axis] = 0;
                continue;
            }
            if (movementType == ScrollMovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                float smooth = scrolling_ ? elasticity * 3 : elasticity;
                pos[axis] = SmoothDamp(pos[axis], pos[axis] + offset[axis], speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising to dt makes the decay independent of frame rate: at 0.135, a speed of
                // 100 is 13.5 after one second, however many frames that took.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[axis]) < 1) velocity[axis] = 0;
                pos[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == ScrollMovementType::Clamped) {
            Vec2 off = CalculateOffset(pos - c->anchoredPosition);
            pos += off;
            if (off.x != 0) velocity.x = 0;
            if (off.y != 0) velocity.y = 0;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
        // At dt 0.016 the new sample weighs 16 percent, so jitter is smoothed and a pause before
        // release lets the speed fade. This must run before prevPosition_ is updated below.
        velocity = Vec2::Lerp(velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    if (c->anchoredPosition != prevPosition_) {
        onValueChanged.Invoke(NormalizedPosition());
        // Stored after the callback, so a listener that moves the content does not cause a second
        // event.
        prevPosition_ = c->anchoredPosition;
    }
    scrolling_ = false;
}

Vec2 ScrollRect::NormalizedPosition() {
    Rect view = ViewBounds(), cb = ContentBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = cb.Size()[axis] - view.Size()[axis];
        // Nothing is hidden, so the division has no meaning and the result is one of the two ends.
        if (std::fabs(hidden) < 1e-4f)
            out[axis] = view.Min()[axis] > cb.Min()[axis] ? 1 : 0;
        else
            out[axis] = (view.Min()[axis] - cb.Min()[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedPositionAxis(value.x, 0);
    SetNormalizedPositionAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    auto* c = content.Get();
    if (!c) return;
    Rect view = ViewBounds(), cb = ContentBounds();
    float hidden = cb.Size()[axis] - view.Size()[axis];
    // Inverse of NormalizedPosition: with the view starting at 0 and 200 units hidden, 0.25 puts
    // the content's lower edge at -50.
    float minPos = view.Min()[axis] - value * hidden;
    float moved = minPos - cb.Min()[axis];
    if (std::fabs(moved) < 0.01f) return;
    c->anchoredPosition[axis] += moved;
    velocity[axis] = 0;
}

}  // namespace eng
