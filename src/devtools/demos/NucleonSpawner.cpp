/*
 * Adds up fixed-step time and, once an interval has built up, copies a randomly chosen template to
 * a random point on a sphere. FixedUpdate owns the timer and SpawnNucleon does the copying; the
 * interval is used up even when SpawnNucleon returns early without a copy.
 */
#include "devtools/demos/NucleonSpawner.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"

void NucleonSpawner::FixedUpdate() {
    timeSinceLastSpawn += static_cast<float>(eng::Engine::Get().GetTime().fixedDeltaTime);
    if (timeSinceLastSpawn >= timeBetweenSpawns) {
        // Subtracting instead of zeroing keeps the surplus: with an interval of 0.1 and a total of
        // 0.12, 0.02 counts toward the next spawn.
        timeSinceLastSpawn -= timeBetweenSpawns;
        SpawnNucleon();
    }
}

void NucleonSpawner::SpawnNucleon() {
    if (nucleonTemplates.empty()) return;
    Nucleon* prototype =
        nucleonTemplates[eng::Random::Range(0, static_cast<int>(nucleonTemplates.size()))].Get();
    if (!prototype) return;
    // Spawned beside the spawner, under the same canvas, so that they are drawn.
    eng::GameObject* copy = eng::LayoutLoader::Copy(&prototype->GetGameObject(), GetGameObject().GetParent());
    if (!copy) return;
    // A uniform point on the unit sphere: height uniform in [-1, 1], angle uniform around.
    float z = eng::Random::Range(-1.0f, 1.0f);
    float angle = eng::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Radius of the sphere's slice at height z, 0.8 for z = 0.6; the clamp keeps rounding from
    // handing sqrt a negative value.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    eng::Vec3 p{r * std::cos(angle) * spawnDistance, r * std::sin(angle) * spawnDistance, z * spawnDistance};
    if (auto* rt = eng::RectTransform::Of(copy)) rt->SetAnchoredPosition3D(p);
    copy->SetActive(true);
    if (auto* body = copy->GetComponent<eng::RigidBody>()) body->SetPosition(p);
    ++spawned_;
}
