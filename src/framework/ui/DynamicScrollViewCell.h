#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vec3.h"

/// Base of the cells of a recycling scroll view; the game's list cells derive from it.
class DynamicScrollViewCell : public eng::Component {
public:
    /// The cell's rect transform, set by the view when it makes the cell.
    eng::Ref<eng::RectTransform> rectTrans;

    /// Sets the cell's rect transform.
    void SetRectTrans(eng::RectTransform* trans) { rectTrans = trans; }
    /// Places the cell at an anchored position inside the content.
    void UpdatePosition(eng::Vec3 anchorPosition3D) {
        if (auto* rt = rectTrans.Get()) rt->SetAnchoredPosition3D(anchorPosition3D);
    }
};
