#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapScrollList.h"

/// The snapping endless list that highlights its entry nearest to the selection point: that entry's text
/// takes the selected colour, size and weight, every other entry's the normal ones.
class VeyMagneticInfiniteScroll : public eng::SnapScrollList {
public:
    /// Looks of the selected entry's text and of the others'.
    eng::Color selectedColor = eng::Color::White();
    eng::Color normalColor{0.6f, 0.6f, 0.6f, 1};
    int selectedFontSize = 32;
    int normalFontSize = 28;
    eng::FontStyle selectedFontStyle = eng::FontStyle::Bold;
    eng::FontStyle normalFontStyle = eng::FontStyle::Normal;
    /// The entry nearest to the pivot at the end of the last frame, or none.
    eng::Ref<eng::RectTransform> selectedItem;

protected:
    void LateUpdate() override;
};
