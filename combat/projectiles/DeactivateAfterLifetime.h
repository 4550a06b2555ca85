#pragma once

#include "combat/projectiles/IAgeable.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Switches its own object off `lifeTime` seconds after it was switched on, which returns a
/// pooled object to its pool.
class DeactivateAfterLifetime : public engine::Component, public IAgeable {
public:
    float lifeTime = 0.0f;
    float startTime = 0.0f;

    void onEnable() override;
    void update() override;
    /// Counts its lifetime from `seconds` earlier.
    void Age(float seconds) override { startTime -= seconds; }

    static void describe(engine::Schema<DeactivateAfterLifetime>& s);
};

}  // namespace Halden::Skirmish
