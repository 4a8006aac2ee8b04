#pragma once
#include "engine/core/Component.h"

/// A spinning loader: turns its object about z at a steady speed.
class LoaderRotation : public eng::Component {
public:
    /// Degrees per second (positive turns counter-clockwise).
    float rotateSpeed = 0;

protected:
    void Update() override;
};
