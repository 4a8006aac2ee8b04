/*
 * Flattens the scene tree into batches of draw items, then answers pointer queries from that same
 * list. Build walks the roots depth first; Visit hands each child a copy of its parent's Scope, so
 * transform, alpha, clip and hit state flow down and never leak to siblings. Raycast and
 * RaycastAll read the items backwards and see the scene as it was at the last Build.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// State inherited down the tree. batch is an index into batches_, since a pointer could dangle
// when the vector grows; -1 means no canvas has been met yet.
struct UiDrawList::Scope {
    Matrix2D world;
    Rect rect;
    int batch = -1;
    bool raycaster = false;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

namespace {

// Axis-aligned box around the transformed rectangle. All four corners are needed because of
// rotation: a 10 by 10 square turned 45 degrees gives a box about 14.1 wide.
Rect Bounds(const Matrix2D& m, const Rect& r) {
    Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()}),
                 m.Apply({r.XMax(), r.y})};
    Vec2 mn = p[0], mx = p[0];
    for (auto& q : p) {
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    return Rect::FromMinMax(mn, mx);
}

}  // namespace

void UiDrawList::Build() {
    // Item lists keep their storage from frame to frame.
    for (auto& b : batches_) {
        b.items.clear();
        spare_.push_back(std::move(b.items));
    }
    batches_.clear();
    Scope root;
    for (auto& obj : Engine::Get().Roots()) Visit(obj.get(), root);
    // Sorting must wait until the walk ends, because scopes refer to batches by index. Being
    // stable, it leaves equal sorting orders in scene order.
    std::stable_sort(batches_.begin(), batches_.end(), [](const UiCanvasBatch& a, const UiCanvasBatch& b) {
        return a.sortingOrder < b.sortingOrder;
    });
}

void UiDrawList::Visit(GameObject* obj, const Scope& parent) {
    if (!obj->IsAlive() || !obj->ActiveSelf()) return;
    Scope s = parent;
    auto* canvas = obj->GetComponent<Canvas>();
    if (canvas && !canvas->IsEnabled()) return;  // a switched-off canvas hides its subtree
    auto* rt = RectTransform::Of(obj);
    // An outermost canvas is placed by the screen, not by its own rect transform. Its local origin
    // is its centre: size 800 by 600 at scale 2 on a 1600 by 1200 screen gives a rect from (-400,
    // -300) and a world centre of (800, 600).
    if (canvas && parent.batch < 0) {
        float scale = canvas->ScaleFactor();
        Vec2 screen = UiSystem::Get().ScreenSize();
        Vec2 size = canvas->CanvasSize();
        s.rect = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
        s.world = Matrix2D::TRS(screen * 0.5f, 0, {scale, scale});
        // A canvas that covers only part of the screen shows nothing of its tree outside its area.
        if (size.x * scale < screen.x - 0.5f || size.y * scale < screen.y - 0.5f) {
            // The half-pixel tolerance in the test keeps rounding from adding a clip to a
            // full-screen canvas.
            s.clip = Bounds(s.world, s.rect);
            s.clipped = true;
        }
    } else if (rt) {
        s.world = parent.world * rt->ComputeLocal(parent.rect, s.rect);
    }
    if (canvas) {
        // A nested canvas without overrideSorting adds its graphics to the enclosing batch.
        if (parent.batch < 0 || canvas->overrideSorting) {
            UiCanvasBatch batch{canvas, canvas->sortingOrder, batches_.size(), {}};
            if (!spare_.empty()) {
                batch.items = std::move(spare_.back());
                spare_.pop_back();
            }
            batches_.push_back(std::move(batch));
            s.batch = static_cast<int>(batches_.size() - 1);
        }
        auto* rc = obj->GetComponent<GraphicRaycaster>();
        // Replaces the inherited value, so a nested canvas needs its own enabled raycaster for its
        // graphics to be hit.
        s.raycaster = rc && rc->IsEnabled();
    }
    // Groups and masks are gathered before any graphic is listed, so they affect graphics on the
    // same object whatever the component order.
    for (auto& c : obj->Components()) {
        if (!c->IsAlive()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->IsEnabled()) {
            if (g->ignoreParentGroups) {
                s.alpha = 1;
                s.blocks = true;
            }
            s.alpha *= g->alpha;
            s.blocks = s.blocks && g->blocksRaycasts;
        } else if (auto* m = dynamic_cast<RectMask2D*>(c.get()); m && m->IsEnabled()) {
            Rect b = Bounds(s.world, s.rect);
            s.clip = s.clipped ? Rect::Intersect(s.clip, b) : b;
            s.clipped = true;
        }
    }
    // Graphics outside a canvas are not listed, but their children are still visited, as one may
    // hold a canvas.
    if (s.batch >= 0) {
        for (auto& c : obj->Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->IsAlive() || !g->IsEnabled()) continue;
            if (auto* t = dynamic_cast<Text*>(g)) t->GetLayout(s.rect.Size());  // lay the text out now
            UiDrawItem item{
                g, s.world, s.rect, s.alpha, s.clipped, s.clip, g->raycastTarget && s.raycaster && s.blocks};
            batches_[s.batch].items.push_back(item);
        }
    }
    auto& kids = obj->Children();
    for (size_t i = 0; i < kids.size(); ++i) Visit(kids[i].get(), s);
}

size_t UiDrawList::ItemCount() const {
    size_t n = 0;
    for (auto& b : batches_) n += b.items.size();
    return n;
}

bool UiDrawList::Hits(const UiDrawItem& item, Vec2 world) {
    if (!item.raycastable || !item.graphic->IsAlive()) return false;
    if (item.clipped && !item.clip.Contains(world)) return false;
    // A degenerate matrix, such as one with zero scale, has no inverse to bring the point into
    // local space.
    if (item.world.IsDegenerate()) return false;
    return item.graphic->HitTest(item.world.Inverse().Apply(world), item.rect);
}

Graphic* UiDrawList::Raycast(Vec2 world) const {
    // Last drawn is topmost, so both loops run in reverse.
    for (auto b = batches_.rbegin(); b != batches_.rend(); ++b)
        for (auto it = b->items.rbegin(); it != b->items.rend(); ++it)
            if (Hits(*it, world)) return it->graphic;
    return nullptr;
}

std::vector<Graphic*> UiDrawList::RaycastAll(Vec2 world) const {
    std::vector<Graphic*> out;
    for (auto b = batches_.rbegin(); b != batches_.rend(); ++b)
        for (auto it = b->items.rbegin(); it != b->items.rend(); ++it)
            if (Hits(*it, world)) out.push_back(it->graphic);
    return out;
}

}  // namespace eng
