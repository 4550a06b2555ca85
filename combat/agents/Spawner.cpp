/*
 * Each enabling calls the virtual Spawn if spawnWhenEnabled is set, so a derived override does the
 * making, while the base version only raises onSpawned.
 */
#include "combat/agents/Spawner.h"

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void Spawner::onEnable() {
    if (spawnWhenEnabled) Spawn();
}

void Spawner::Spawn() {
    onSpawned.invoke();
}

void Spawner::describe(engine::Schema<Spawner>& s) {
    s.field("usePoolManager", &Spawner::usePoolManager);
    s.field("spawnWhenEnabled", &Spawner::spawnWhenEnabled);
    s.event("onSpawned", &Spawner::onSpawned);
    s.operation("Spawn", &Spawner::Spawn);
}

}  // namespace Halden::Skirmish
