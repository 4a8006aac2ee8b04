#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EnumTable.h"
#include "engine/ui/Vec2.h"

namespace eng {

/// How a canvas scaler picks its scale.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ENG_ENUM_TABLE(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
               {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

/// How a scaling canvas meets a screen of another shape than its reference: MatchWidthOrHeight covers the
/// whole screen (by matchWidthOrHeight); Fit keeps the reference area whole, scaled by the smaller ratio
/// and centred, and leaves the margins to the background.
enum class ScreenMatchMode { MatchWidthOrHeight, Fit };
ENG_ENUM_TABLE(ScreenMatchMode, {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
               {ScreenMatchMode::Fit, "Fit"})

/// Scales a top canvas so that layouts made for a reference resolution (1080x1920 portrait) fit any
/// screen: matchWidthOrHeight 0 matches the width, 1 the height, values between blend the two
/// logarithmically; in Fit mode the canvas is the reference area itself, as large as the screen allows.
class CanvasScaler : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// Scale used in ConstantPixelSize mode.
    float scaleFactor = 1;

    /// Screen pixels per UI unit for a screen of the given size.
    float ComputeScale(Vec2 screen) const;
    /// The canvas size in UI units on a screen of the given size.
    Vec2 ComputeCanvasSize(Vec2 screen) const;
};

}  // namespace eng
