/*
 * Looks up a graphic's rect transform and canvas afresh on each call, so changes of parent need no
 * cache update.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::GetCanvas() const {
    // A disabled canvas is skipped and the search continues upward.
    for (const GameObject* o = gameObject(); o; o = o->GetParent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->IsEnabled()) return c;
    return nullptr;
}

}  // namespace eng
