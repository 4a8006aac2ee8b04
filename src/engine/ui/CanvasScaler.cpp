/*
 * Derives scale and canvas size from the scaler's fields and the given screen size alone.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng {

float CanvasScaler::ComputeScale(Vec2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    if (screenMatchMode == ScreenMatchMode::Fit)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // A 2160x1920 screen on a 1080x1920 reference has logs 1 and 0; m = 0.5 gives 2^0.5, about
    // 1.41.
    return std::pow(2.0f, logW + (logH - logW) * m);
}

Vec2 CanvasScaler::ComputeCanvasSize(Vec2 screen) const {
    // Must match the conditions under which ComputeScale takes its Fit branch.
    bool fits = uiScaleMode == CanvasScaleMode::ScaleWithScreenSize &&
                screenMatchMode == ScreenMatchMode::Fit && referenceResolution.x > 0 &&
                referenceResolution.y > 0 && screen.x > 0 && screen.y > 0;
    if (fits) return referenceResolution;
    float s = ComputeScale(screen);
    return s > 0 ? screen / s : screen;
}

}  // namespace eng
