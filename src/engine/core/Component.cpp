/*
 * Derives a component's live and active state from its own flags and its object's, and passes
 * enable changes to the engine.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

bool Component::IsAlive() const {
    return !destroyed_ && gameObject_ && gameObject_->IsAlive();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && !gameObject_->destroyed_ &&
           gameObject_->activeInHierarchy_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awakening or on an inactive object, only the flag changes and no callback runs.
    if (!destroyed_ && awoken_ && gameObject_->activeInHierarchy_)
        gameObject_->engine_->CallEnable(this, enabled);
}

void Component::Destroy() {
    GameObject::Destroy(this);
}

}  // namespace eng
