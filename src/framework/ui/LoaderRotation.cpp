#include "framework/ui/LoaderRotation.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

void LoaderRotation::Update() {
    auto* rt = eng::RectTransform::Of(gameObject());
    if (!rt) return;
    float z =
        rt->localEulerAngles.z + rotateSpeed * static_cast<float>(eng::Engine::Get().GetTime().deltaTime);
    // Angles read back within one turn, so a loader spinning for hours keeps its precision.
    z = std::fmod(z, 360.0f);
    if (z < 0) z += 360.0f;
    rt->localEulerAngles.z = z;
}
