/*
 * Converts a 1-based row into a scroll offset: height 100, spacing 10, row 4 gives 130.
 */
#include "framework/ui/VeyInfiniteScroll.h"

void VeyInfiniteScroll::ScrollToIndex(int index) {
    auto* templ = eng::RectTransform::Of(itemTemplate.Get());
    float h = templ ? templ->sizeDelta.y : 0;
    float before = static_cast<float>(index - 1);
    ScrollTo(eng::Vec2{0, h * before + ySpacing * before - 2 * h}, 0);
}
