#pragma once
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/InfiniteSnapScroll.h"

namespace eng {

/// Declares the layout fields of an InfiniteSnapScroll (or a subclass registered under its own name).
template <class T>
void InfiniteSnapScrollFields(ComponentTypeBuilder<T>& b) {
    b.Field("items", &InfiniteSnapScroll::items)
        .Field("pivot", &InfiniteSnapScroll::pivot)
        .Field("vertical", &InfiniteSnapScroll::vertical)
        .Field("spacing", &InfiniteSnapScroll::spacing)
        .Field("snapDuration", &InfiniteSnapScroll::snapDuration)
        .Field("inertia", &InfiniteSnapScroll::inertia)
        .Field("decelerationRate", &InfiniteSnapScroll::decelerationRate)
        .Field("snapSpeed", &InfiniteSnapScroll::snapSpeed);
}

}  // namespace eng
