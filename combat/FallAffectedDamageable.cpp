/*
 * Registers the fall damage settings with the schema, binding each member to a named field.
 */
#include "combat/FallAffectedDamageable.h"

#include "combat/Damageable.h"
#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void FallAffectedDamageable::describe(engine::Schema<FallAffectedDamageable>& s) {
    // No value is checked here: keeping the minimum velocity below the maximum is up to whoever
    // fills the struct.
    s.field("damageable", &FallAffectedDamageable::damageable)
        .field("landingVelocityToDamageCurve", &FallAffectedDamageable::landingVelocityToDamageCurve)
        .field("maxFallDamage", &FallAffectedDamageable::maxFallDamage)
        .field("minFallDamageVelocity", &FallAffectedDamageable::minFallDamageVelocity)
        .field("maxFallDamageVelocity", &FallAffectedDamageable::maxFallDamageVelocity);
}

}  // namespace Halden::Skirmish
