/*
 * Turns anchors, pivot and size delta into rectangles and 2D transforms by walking up the parent
 * chain on every call, so a change to an ancestor shows in the next query. ComputeLocal holds the
 * placement formula; GetRect and LocalToParent feed it the parent's rectangle, except at a screen
 * root, where the canvas supplies size and scale. LocalToWorld chains the results, and the corner,
 * hit and reparenting code builds on it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - OffsetMin();
    // With size delta 100, pivot 0.5 and position 0, moving the lower edge from -50 to -30 gives
    // size delta 80 and position 10, so the upper edge stays at 50.
    sizeDelta -= offset;
    anchoredPosition += Vec2::Scale(offset, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += Vec2::Scale(offset, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    Vec2 parentSize = ParentRect().Size();
    // For a parent 400 wide and anchors 0 to 1, a size of 300 stores -100.
    sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Stretch(Vec2 offMin, Vec2 offMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = offMin + Vec2::Scale(offMax - offMin, pivot);
    sizeDelta = offMax - offMin;
}

bool RectTransform::IsScreenRoot() const {
    const GameObject& obj = GetGameObject();
    if (!obj.GetComponent<Canvas>()) return false;
    // A canvas nested at any depth under another is laid out like an ordinary child.
    for (GameObject* p = obj.GetParent(); p; p = p->GetParent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Matrix2D RectTransform::ComputeLocal(const Rect& parentRect, Rect& outRect) const {
    Vec2 aMin = parentRect.Min() + Vec2::Scale(anchorMin, parentRect.Size());
    Vec2 aMax = parentRect.Min() + Vec2::Scale(anchorMax, parentRect.Size());
    Vec2 size = (aMax - aMin) + sizeDelta;
    // The pivot is the local origin, so rotation and scale turn around it.
    outRect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    Vec2 pos = aMin + Vec2::Scale(aMax - aMin, pivot) + anchoredPosition;
    return Matrix2D::TRS(pos, localEulerAngles.z, {localScale.x, localScale.y});
}

Rect RectTransform::GetRect() const {
    if (IsScreenRoot()) {
        const auto* canvas = GetGameObject().GetComponent<Canvas>();
        Vec2 size = canvas->CanvasSize();
        return Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    }
    Rect r;
    ComputeLocal(ParentRect(), r);
    return r;
}

Rect RectTransform::ParentRect() const {
    // Ancestors without a rect transform are skipped; LocalToWorld skips them too, and the two
    // must agree.
    for (GameObject* p = GetGameObject().GetParent(); p; p = p->GetParent())
        if (auto* rt = Of(p)) return rt->GetRect();
    return Rect{};
}

Matrix2D RectTransform::LocalToParent() const {
    if (IsScreenRoot()) {
        const auto* canvas = GetGameObject().GetComponent<Canvas>();
        float s = canvas->ScaleFactor();
        // Puts the canvas centre at mid-screen, matching the centred rectangle from GetRect.
        return Matrix2D::TRS(UiSystem::Get().ScreenSize() * 0.5f, 0, {s, s});
    }
    Rect r;
    return ComputeLocal(ParentRect(), r);
}

Matrix2D RectTransform::LocalToWorld() const {
    Matrix2D m = LocalToParent();
    if (IsScreenRoot()) return m;
    for (GameObject* p = GetGameObject().GetParent(); p; p = p->GetParent())
        if (auto* rt = Of(p)) return rt->LocalToWorld() * m;
    return m;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    Matrix2D m = LocalToWorld();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()}),
            m.Apply({r.XMax(), r.y})};
}

Rect RectTransform::WorldRect() const {
    auto c = GetWorldCorners();
    Vec2 mn = c[0], mx = c[0];
    for (auto& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::FromMinMax(mn, mx);
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const {
    return LocalToWorld().Inverse().Apply(world);
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    Matrix2D m = LocalToWorld();
    // A degenerate matrix inverts to all zeros, which would map every point onto the pivot and
    // report false hits.
    if (m.IsDegenerate()) return false;
    return GetRect().Contains(m.Inverse().Apply(world));
}

void RectTransform::SetParent(GameObject* obj, GameObject* parent, bool keepWorld) {
    if (!obj) return;
    auto* rt = Of(obj);
    if (!keepWorld || !rt) {
        obj->SetParent(parent);
        return;
    }
    // Must be taken before the parent changes, as it is computed from the live chain.
    Matrix2D before = rt->LocalToWorld();
    obj->SetParent(parent);
    if (obj->GetParent() != parent) return;  // refused (a cycle)
    // World = parent * local, so multiplying by the inverse local leaves the new parent's
    // transform.
    Matrix2D parentWorld = rt->LocalToWorld() * rt->LocalToParent().Inverse();
    Matrix2D local = parentWorld.Inverse() * before;
    // Rebuild position, rotation and scale from the local transform.
    float sx = std::sqrt(local.a * local.a + local.b * local.b);
    float det = local.Determinant();
    // The determinant's sign puts any mirroring into y: a = -1, d = 1 becomes scale (1, -1) turned
    // by 180 degrees.
    float sy = sx > 1e-9f ? det / sx : 0;
    float angle = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
    rt->localScale.x = sx;
    rt->localScale.y = sy;
    rt->localEulerAngles.z = angle;
    // The pivot lands on the same world point: shift the anchored position by the difference.
    Rect pr = rt->ParentRect();
    Vec2 aMin = pr.Min() + Vec2::Scale(rt->anchorMin, pr.Size());
    Vec2 aMax = pr.Min() + Vec2::Scale(rt->anchorMax, pr.Size());
    Vec2 anchorRef = aMin + Vec2::Scale(aMax - aMin, rt->pivot);
    // Reverses the position sum in ComputeLocal, with the new parent's rectangle.
    rt->anchoredPosition = Vec2{local.tx, local.ty} - anchorRef;
}

}  // namespace eng
