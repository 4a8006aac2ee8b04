#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EnumTable.h"
#include "engine/ui/Vec2.h"

namespace eng {

/// How a canvas scaler picks its scale.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ENG_ENUM_TABLE(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
               {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

/// Scales a top canvas so that layouts made for a reference resolution (1080x1920 portrait) fit any
/// screen: matchWidthOrHeight 0 matches the width, 1 the height, values between blend the two
/// logarithmically.
class CanvasScaler : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    /// Scale used in ConstantPixelSize mode.
    float scaleFactor = 1;

    /// Screen pixels per UI unit for a screen of the given size.
    float ComputeScale(Vec2 screen) const;
};

}  // namespace eng
