/*
 * Lets a routine or task ask whether its owner is still there and active without keeping it alive.
 * The constructors settle a kind, a weak anchor and a raw key, and the queries switch on that
 * kind. An owner that is null or not held by a shared_ptr leaves the watch unbound, which counts
 * as alive.
 */
#include "engine/core/Lifetime.h"

#include "engine/core/GameObject.h"

namespace eng {

OwnerWatch::OwnerWatch(const Component* component) {
    if (!component) return;
    std::weak_ptr<const Component> weak = component->weak_from_this();
    if (weak.expired()) return;
    kind_ = Kind::Component;
    anchor_ = weak;
    key_ = component;
}

OwnerWatch::OwnerWatch(const GameObject* object) {
    if (!object) return;
    std::weak_ptr<const GameObject> weak = object->weak_from_this();
    if (weak.expired()) return;
    kind_ = Kind::Object;
    anchor_ = weak;
    key_ = object;
}

// Reset drops the old token, so watches made before it expire while later ones hold the new token.
OwnerWatch::OwnerWatch(const Lifetime& lifetime) : kind_(Kind::Token), anchor_(lifetime.token_) {
    key_ = lifetime.token_.get();
}

bool OwnerWatch::Alive() const {
    switch (kind_) {
        case Kind::None:
            return true;
        case Kind::Token:
            return !anchor_.expired();
        case Kind::Component: {
            // The lock keeps the owner from being freed during the check, and key_ is dereferenced
            // only if it succeeded. IsAlive is asked too because a destroyed owner can still be in
            // memory.
            auto held = anchor_.lock();
            return held && static_cast<const Component*>(key_)->IsAlive();
        }
        case Kind::Object: {
            auto held = anchor_.lock();
            return held && static_cast<const GameObject*>(key_)->IsAlive();
        }
    }
    return false;
}

bool OwnerWatch::Active() const {
    switch (kind_) {
        case Kind::Component: {
            auto held = anchor_.lock();
            auto* c = static_cast<const Component*>(key_);
            return held && c->IsAlive() && c->GetGameObject().ActiveInHierarchy();
        }
        case Kind::Object: {
            auto held = anchor_.lock();
            auto* o = static_cast<const GameObject*>(key_);
            return held && o->IsAlive() && o->ActiveInHierarchy();
        }
        default:
            return Alive();
    }
}

}  // namespace eng
