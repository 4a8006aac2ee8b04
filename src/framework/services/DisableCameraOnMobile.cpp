/*
 * Deactivates the owning scene object, not just this component, without checking the platform.
 */
#include "framework/services/DisableCameraOnMobile.h"

#include "engine/core/GameObject.h"

void DisableCameraOnMobile::Start() {
    GetGameObject().SetActive(false);
}
