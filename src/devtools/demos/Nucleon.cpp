/*
 * Pulls its rigid body towards the anchored origin like a spring.
 */
#include "devtools/demos/Nucleon.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void Nucleon::Awake() {
    body = GetGameObject().GetComponent<eng::RigidBody>();
}

void Nucleon::FixedUpdate() {
    auto* b = body.Get();
    auto* rt = eng::RectTransform::Of(gameObject());
    if (!b || !rt) return;
    eng::Vec3 p = rt->AnchoredPosition3D();
    // The force grows with distance: at x = 30 an attractionForce of 10 gives -300, and at the
    // origin it is zero.
    b->AddForce({-attractionForce * p.x, -attractionForce * p.y, -attractionForce * p.z});
}
