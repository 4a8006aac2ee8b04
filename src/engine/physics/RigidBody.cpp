/*
 * Simulates a game object as a sphere. Awake builds the Bullet body at the object's position and
 * registers it; after each step SyncToObject copies the position back. Until Awake has run, forces
 * are ignored and the getters return zero.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    RemoveFromWorld();
}

void RigidBody::Awake() {
    auto* rt = RectTransform::Of(gameObject());
    Vec3 p = rt ? rt->AnchoredPosition3D() : Vec3{0, 0, 0};
    shape_ = std::make_unique<btSphereShape>(std::max(radius, 0.001f));
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(p.x, p.y, p.z));
    motion_ = std::make_unique<btDefaultMotionState>(start);
    btVector3 inertia(0, 0, 0);
    // A mass of zero or less keeps zero inertia and gives a static body, which forces do not move.
    if (mass > 0) shape_->calculateLocalInertia(mass, inertia);
    body_ = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(std::max(mass, 0.0f), motion_.get(), shape_.get(), inertia));
    body_->setDamping(std::clamp(drag, 0.0f, 1.0f), 0);
    // Bullet would otherwise put a resting body to sleep, and a later force would not wake it.
    body_->setActivationState(DISABLE_DEACTIVATION);
    world_ = &PhysicsWorld::Get();
    world_->World().addRigidBody(body_.get());
    world_->Add(this);
}

void RigidBody::OnDestroy() {
    RemoveFromWorld();
}

void RigidBody::RemoveFromWorld() {
    // Runs from both OnDestroy and the destructor; the cleared pointer makes the second call
    // harmless. Removal must come before body_ is freed, as the world holds a raw pointer to it.
    if (!world_) return;
    world_->World().removeRigidBody(body_.get());
    world_->Remove(this);
    world_ = nullptr;
}

void RigidBody::Detach() {
    world_ = nullptr;  // the world is going; it takes its own bookkeeping with it
}

void RigidBody::AddForce(Vec3 f) {
    if (body_) body_->applyCentralForce(btVector3(f.x, f.y, f.z));
}

Vec3 RigidBody::Position() const {
    if (!body_) return {0, 0, 0};
    const btVector3& o = body_->getWorldTransform().getOrigin();
    return {o.x(), o.y(), o.z()};
}

Vec3 RigidBody::Velocity() const {
    if (!body_) return {0, 0, 0};
    const btVector3& v = body_->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void RigidBody::SetPosition(Vec3 p) {
    if (!body_) return;
    btTransform t = body_->getWorldTransform();
    t.setOrigin(btVector3(p.x, p.y, p.z));
    body_->setWorldTransform(t);
    motion_->setWorldTransform(t);
    SyncToObject();
}

void RigidBody::SyncToObject() {
    auto* rt = RectTransform::Of(gameObject());
    if (!rt || !body_) return;
    Vec3 p = Position();
    rt->anchoredPosition = {p.x, p.y};
    rt->anchoredZ = p.z;
    if (focalLength > 0) {
        // Perspective scale: with focalLength 100, z = 100 gives 0.5. The floor of 5% of the focal
        // length limits the scale to 20 and prevents division by zero at z = -100.
        float s = focalLength / std::max(focalLength + p.z, focalLength * 0.05f);
        rt->localScale = {s, s, 1};
    }
}

}  // namespace eng
