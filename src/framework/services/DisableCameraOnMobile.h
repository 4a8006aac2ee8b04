#pragma once
#include "engine/core/Component.h"

/// Switches its own scene object off when it starts (on every platform).
class DisableCameraOnMobile : public eng::Component {
protected:
    void Start() override;
};
