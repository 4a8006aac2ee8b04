#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/ui/UILayer.h"

/// One layer as the first scene sets it up: the root its panels live under and the sorting order of its
/// lowest panel.
struct UILayerConfig {
    UILayer layer = UILayer::Panel;
    /// The root under which the layer's panels live.
    eng::Ref<eng::GameObject> parent;
    /// Sorting order of the lowest panel of the layer; the ones above count up from it.
    int startSortingLayer = 0;

    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("layer", r.layer);
        v("parent", r.parent);
        v("startSortingLayer", r.startSortingLayer);
    }
};
