#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EnumTable.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

/// What happens when the content is moved past the viewport's edges.
enum class ScrollMovementType { Unrestricted, Elastic, Clamped };
ENG_ENUM_TABLE(ScrollMovementType, {ScrollMovementType::Unrestricted, "Unrestricted"},
               {ScrollMovementType::Elastic, "Elastic"}, {ScrollMovementType::Clamped, "Clamped"})

/// A scroll view: drag or wheel moves the content inside the viewport on the enabled axes, with inertia
/// after a release and clamped or elastic (spring-back) edges. Switching it off stops any motion.
/// Normalized positions run from 0 to 1: x 0 = left edge shown, y 1 = top edge shown.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    /// The visible window (the scroll rect's own rectangle when empty).
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    /// Seconds the elastic spring takes to bring the content back.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the velocity kept after one second.
    float decelerationRate = 0.135f;
    /// UI units moved per wheel step.
    float scrollSensitivity = 40;
    /// Content velocity in UI units per second.
    Vec2 velocity;
    /// Runs with the normalized position whenever the content moved.
    UiEvent<Vec2> onValueChanged;

    bool IsDragging() const { return dragging_; }
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 value);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
    /// Stops inertia and spring motion.
    void StopMovement() { velocity = {}; }
    /// Viewport rectangle and content bounds, both in the viewport's local space.
    Rect ViewBounds();
    Rect ContentBounds();

    void OnInitializePotentialDrag(PointerEventData& e) override { velocity = {}; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override { dragging_ = false; }
    void OnScroll(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* View();
    Vec2 CalculateOffset(Vec2 delta);
    void SetContentPosition(Vec2 pos);
    void SetNormalizedPositionAxis(float value, int axis);

    bool dragging_ = false;
    bool scrolling_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 prevPosition_;
    bool havePrev_ = false;
};

}  // namespace eng
