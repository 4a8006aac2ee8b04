#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

/// A row of star images filled by a fraction (the progress towards the next title).
class TitleStarComp : public eng::Component {
public:
    /// The stars, filled images set in the layout.
    std::vector<eng::Ref<eng::Image>> starArray;

    /// Fills n x percentage stars from the first: whole stars, then the part of the next one; a fraction
    /// above 1 fills every star.
    void SetTotalPercentage(float percentage);
};
