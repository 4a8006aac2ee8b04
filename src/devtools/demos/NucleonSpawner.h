#pragma once
#include <vector>

#include "devtools/demos/Nucleon.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Demo: spawns a random nucleon template every `timeBetweenSpawns` seconds at `spawnDistance` from the
/// centre, in a random direction; at most one per physics step, the surplus time carried over.
class NucleonSpawner : public eng::Component {
public:
    float timeBetweenSpawns = 0.1f;
    float spawnDistance = 10;
    std::vector<eng::Ref<Nucleon>> nucleonTemplates;
    float timeSinceLastSpawn = 0;

    /// Nucleons spawned so far.
    int SpawnedCount() const { return spawned_; }

protected:
    void FixedUpdate() override;

private:
    void SpawnNucleon();
    int spawned_ = 0;
};
