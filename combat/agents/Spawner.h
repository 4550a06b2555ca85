#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Base of the spawners that make things at run time: raises onSpawned, and spawns when
/// enabled if asked to.
class Spawner : public engine::Component {
public:
    bool usePoolManager = false;
    bool spawnWhenEnabled = false;
    engine::Event<> onSpawned;

    /// Whether what was spawned is gone; false for the base.
    virtual bool Destroyed() const { return false; }
    void onEnable() override;
    virtual void Spawn();

    static void describe(engine::Schema<Spawner>& s);
};

}  // namespace Halden::Skirmish
