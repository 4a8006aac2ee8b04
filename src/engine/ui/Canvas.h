#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Vec2.h"

namespace eng {

/// A surface the UI is drawn on. A canvas at the top of a UI tree covers the screen (scaled by its
/// CanvasScaler); a canvas inside another draws with its parent unless overrideSorting gives it its own
/// sortingOrder. Canvases are drawn in ascending sorting order, ties in scene order.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    /// A nested canvas with this set sorts by its own sortingOrder instead of its parent's.
    bool overrideSorting = false;

    /// The canvas this one draws with: itself when it is at the top or overrides sorting.
    const Canvas* SortingCanvas() const;
    /// The sorting order this canvas is drawn with.
    int EffectiveSortingOrder() const { return SortingCanvas()->sortingOrder; }
    /// The nearest enabled canvas above this one, or nullptr.
    Canvas* ParentCanvas() const;
    /// Whether no canvas is above this one.
    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    /// Screen pixels per UI unit (from the top canvas's scaler; 1 without one).
    float ScaleFactor() const;
    /// Size of a top canvas in UI units: the screen divided by the scale factor, or the reference area of a
    /// fitting scaler (centred on the screen).
    Vec2 CanvasSize() const;
};

}  // namespace eng
