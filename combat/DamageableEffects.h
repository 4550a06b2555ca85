#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "combat/DamageEnabledObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Damageable;
class HealthModifierType;

/// Switches damage visuals on as a pool loses health. Visuals are never switched off again by
/// this component (healing and restoring leave them on).
class DamageableEffects : public engine::Component {
public:
    /// Default: the pool on the same object.
    engine::Ref<Damageable> damageable;
    std::vector<DamageEnabledObject> damageEnabledObjects;

    /// damageable := the pool on the same object, if any yet.
    void reset() override;
    /// Start (first frame): listens to the pool's onDamaged.
    void onStart() override;
    /// Activates every inactive visual whose threshold the pool's health fraction is below.
    void OnDamaged(float damage, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                   engine::Node* damageSourceRootTransform);

    static void describe(engine::Schema<DamageableEffects>& s);
};

}  // namespace Halden::Skirmish
