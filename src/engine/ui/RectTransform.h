#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Matrix2D.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vec3.h"

namespace eng {

/// Axis of a rectangle.
enum class RectAxis { Horizontal = 0, Vertical = 1 };

/// The placement of a UI object inside its parent's rectangle: anchors (fractions of the parent's
/// rectangle), a pivot (fraction of its own), the pivot's offset from the anchor point, and a size delta
/// (its size beyond the anchors' span). Every UI object has one. Coordinates are UI units, y up.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchor reference point.
    Vec2 anchoredPosition{0, 0};
    /// Depth of the anchored position (kept for screens that move in 3D; the UI draws flat).
    float anchoredZ = 0;
    /// Size minus the span of the anchors.
    Vec2 sizeDelta{100, 100};
    /// Euler angles in degrees; the UI turns objects by z only.
    Vec3 localEulerAngles{0, 0, 0};
    Vec3 localScale{1, 1, 1};

    /// The rect transform of an object, or nullptr.
    static RectTransform* Of(const GameObject* obj) {
        return obj ? obj->GetComponent<RectTransform>() : nullptr;
    }

    Vec3 AnchoredPosition3D() const { return {anchoredPosition.x, anchoredPosition.y, anchoredZ}; }
    void SetAnchoredPosition3D(Vec3 p) {
        anchoredPosition = p.XY();
        anchoredZ = p.z;
    }
    /// Lower-left corner relative to the lower-left anchor.
    Vec2 OffsetMin() const { return anchoredPosition - Vec2::Scale(sizeDelta, pivot); }
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 OffsetMax() const { return anchoredPosition + Vec2::Scale(sizeDelta, Vec2{1, 1} - pivot); }
    /// Moves the lower-left edge; the upper-right one stays.
    void SetOffsetMin(Vec2 value);
    /// Moves the upper-right edge; the lower-left one stays.
    void SetOffsetMax(Vec2 value);
    /// Sets the size along one axis, keeping the anchors (the size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Sets anchors, pivot, position and size at once.
    void Set(Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size, Vec2 piv = {0.5f, 0.5f}) {
        anchorMin = aMin, anchorMax = aMax, anchoredPosition = pos, sizeDelta = size, pivot = piv;
    }
    /// Stretches over the whole parent with the given edge offsets.
    void Stretch(Vec2 offMin = {0, 0}, Vec2 offMax = {0, 0});

    /// The rectangle in its own local space (the pivot at the origin).
    Rect GetRect() const;
    /// The parent's rectangle in the parent's local space (empty for objects outside any UI tree).
    Rect ParentRect() const;
    /// Local rectangle and local-to-parent transform for a given parent rectangle (the layout step).
    Matrix2D ComputeLocal(const Rect& parentRect, Rect& outRect) const;
    /// Whether this object is the root of a UI tree (a canvas placed on the screen, not inside another).
    bool IsScreenRoot() const;
    /// Local-to-parent and local-to-world transforms (world = screen pixels, origin lower-left, y up).
    Matrix2D LocalToParent() const;
    Matrix2D LocalToWorld() const;
    /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    /// The axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    /// A world point in this object's local space.
    Vec2 WorldToLocal(Vec2 world) const;
    /// Whether a world point lies inside the rectangle (rotation and scale respected).
    bool ContainsWorldPoint(Vec2 world) const;
    /// Moves the object under a new parent. With keepWorld the pivot stays where it is on the screen and
    /// rotation and scale are corrected to look the same; otherwise the layout values are kept as they are.
    static void SetParent(GameObject* obj, GameObject* parent, bool keepWorld);
};

}  // namespace eng
