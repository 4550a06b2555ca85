#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Damageable;

/// A health bar in the world: scales its fill node along x by the pool's health fraction
/// (targets on a firing range, props).
class DamageableBar : public engine::Component {
public:
    engine::Ref<Damageable> damageable;
    engine::Ref<engine::Node> fill;
    /// The fill's full width (its local x scale at full health).
    float fullWidth = 1.0f;

    void afterUpdate() override;

    static void describe(engine::Schema<DamageableBar>& s);
};

}  // namespace Halden::Skirmish
