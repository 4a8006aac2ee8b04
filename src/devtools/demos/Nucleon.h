#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

/// Demo: a ball pulled toward the centre of its parent, harder the farther it is.
class Nucleon : public eng::Component {
public:
    float attractionForce = 1;
    eng::Ref<eng::RigidBody> body;

protected:
    void Awake() override;
    void FixedUpdate() override;
};
