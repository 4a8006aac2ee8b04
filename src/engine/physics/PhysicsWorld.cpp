/*
 * Owns the Bullet world and lists bodies it does not own. Bodies register with both. Each step
 * simulates first, then has the listed bodies copy their results to their objects.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/ui/EngineService.h"

namespace eng {

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared last so that it is destroyed before the parts it points to.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<RigidBody*> bodies;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, 0, 0));
}

PhysicsWorld::~PhysicsWorld() {
    // A body that outlives the world must not reach into it from its own destructor.
    for (RigidBody* b : impl_->bodies) b->Detach();
}

PhysicsWorld& PhysicsWorld::Get() {
    return EngineService<PhysicsWorld>::Get();
}

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->world.setGravity(btVector3(g.x, g.y, g.z));
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

btDiscreteDynamicsWorld& PhysicsWorld::World() {
    return impl_->world;
}

void PhysicsWorld::Add(RigidBody* body) {
    impl_->bodies.push_back(body);
}

void PhysicsWorld::Remove(RigidBody* body) {
    std::erase(impl_->bodies, body);
}

void PhysicsWorld::Step(double dt) {
    if (impl_->bodies.empty()) return;
    // With zero substeps Bullet takes one step of exactly dt instead of splitting it into fixed
    // ones.
    impl_->world.stepSimulation(static_cast<btScalar>(dt), 0);
    for (RigidBody* b : impl_->bodies) b->SyncToObject();
}

void PhysicsWorld::RunPhase() {
    Step(Engine::Get().GetTime().fixedDeltaTime);
}

}  // namespace eng
