#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Vec3.h"

class btRigidBody;
class btSphereShape;
struct btDefaultMotionState;

namespace eng {

/// A ball of the physics world on a UI object: its position is the object's anchored position and depth
/// (x, y, anchoredZ). With a focal length the object is scaled by depth, as seen from the front.
class PhysicsWorld;

class RigidBody : public Component {
public:
    float mass = 1;
    float radius = 50;
    /// Linear damping, 0 to 1.
    float drag = 0;
    /// Distance of the eye in front of z = 0; 0 draws every depth at the same size.
    float focalLength = 0;

    RigidBody();
    ~RigidBody() override;

    /// Adds a force for the next step.
    void AddForce(Vec3 force);
    Vec3 Position() const;
    Vec3 Velocity() const;
    /// Puts the body (and its object) at a place.
    void SetPosition(Vec3 p);
    /// Moves the object to the body's place (the world calls it after each step).
    void SyncToObject();
    /// The world went away first; nothing to remove from.
    void Detach();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RemoveFromWorld();

    PhysicsWorld* world_ = nullptr;  // non-owning; cleared when either goes
    std::unique_ptr<btSphereShape> shape_;
    std::unique_ptr<btDefaultMotionState> motion_;
    std::unique_ptr<btRigidBody> body_;
};

}  // namespace eng
