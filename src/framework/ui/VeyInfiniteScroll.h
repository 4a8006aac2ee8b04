#pragma once
#include "framework/ui/DynamicScrollView.h"

/// The recycling list with a jump to a given row.
class VeyInfiniteScroll : public DynamicScrollView {
public:
    /// Jumps at once so that the top of row index (1-based, one column) sits two cell heights below the
    /// view's top, within the scroll limits; the content's x becomes 0.
    void ScrollToIndex(int index);
};
