#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Vec3.h"

class btDiscreteDynamicsWorld;

namespace eng {

class RigidBody;

/// The rigid-body world of the current engine (Bullet, no gravity unless set): stepped after every fixed
/// step, it moves each body's object to where the simulation puts it.
class PhysicsWorld {
public:
    static constexpr FramePhase kPhase = FramePhase::Physics;

    /// The current engine's world, made on first use.
    static PhysicsWorld& Get();
    PhysicsWorld();
    ~PhysicsWorld();

    void SetGravity(Vec3 g);
    /// Bodies in the world.
    int BodyCount() const;

    void Add(RigidBody* body);
    void Remove(RigidBody* body);
    /// Advances the simulation by dt and writes the bodies' positions back.
    void Step(double dt);
    /// One fixed step (the frame's physics phase).
    void RunPhase();

    btDiscreteDynamicsWorld& World();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
