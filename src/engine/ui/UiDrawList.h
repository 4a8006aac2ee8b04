#pragma once
#include <vector>

#include "engine/ui/Matrix2D.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;

/// One graphic to draw: its world transform, local rectangle, the alpha of the canvas groups above it,
/// the clip rectangle of the masks above it, and whether the pointer can hit it.
struct UiDrawItem {
    Graphic* graphic;  ///< non-owning; valid until the scene changes
    Matrix2D world;
    Rect rect;
    float groupAlpha = 1;
    bool clipped = false;
    Rect clip;  ///< world space, when clipped
    bool raycastable = false;
};

/// The graphics of one sorting canvas, in hierarchy (drawing) order.
struct UiCanvasBatch {
    Canvas* canvas;  ///< non-owning
    int sortingOrder = 0;
    size_t sceneOrder = 0;
    std::vector<UiDrawItem> items;
};

/// The layout pass: walks the scene once, places every rect transform under its canvas, and lists the
/// graphics in drawing order (canvases by sorting order, ties in scene order; inside a canvas in
/// hierarchy order). Renderers draw it front to back reversed; pointer hits search it from the top.
class UiDrawList {
public:
    /// Rebuilds from the current engine's scene.
    void Build();
    const std::vector<UiCanvasBatch>& Batches() const { return batches_; }
    size_t ItemCount() const;
    /// The topmost graphic that takes a pointer hit at a world point, or nullptr.
    Graphic* Raycast(Vec2 world) const;
    /// Every graphic hit at a world point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 world) const;

private:
    struct Scope;
    void Visit(GameObject* obj, const Scope& parent);
    static bool Hits(const UiDrawItem& item, Vec2 world);

    std::vector<UiCanvasBatch> batches_;
    std::vector<std::vector<UiDrawItem>> spare_;  // emptied item lists of the last build, for reuse
};

}  // namespace eng
