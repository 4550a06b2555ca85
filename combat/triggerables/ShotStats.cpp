/*
 * Adds up what a shot would do from template data alone: its own damage source plus those of the
 * objects its detonator creates in either stage.
 */
#include "combat/triggerables/ShotStats.h"

#include "combat/HealthModifier.h"
#include "combat/projectiles/Detonator.h"
#include "engine/content/Instantiate.h"

namespace Halden::Skirmish::shotStats {

float damageOf(const HealthModifier& modifier, const HealthType* healthType) {
    float value = modifier.defaultDamageValue;
    for (const HealthModifierValue& v : modifier.damageOverrideValues) {
        // There is no early exit, so later entries win: a default of 10 with overrides of 4 and
        // then 6 for the same type gives 6.
        if (v.healthType == healthType) value = v.value;
    }
    return value;
}

namespace {

float ownDamage(const engine::TemplateRef& tmpl, const HealthType* healthType) {
    const auto* modifier = engine::templateComponent<HealthModifier>(tmpl);
    return modifier ? damageOf(*modifier, healthType) : 0.0f;
}

}  // namespace

float damage(const engine::TemplateRef& shot, const HealthType* healthType) {
    float total = ownDamage(shot, healthType);
    if (const auto* detonator = engine::templateComponent<Detonator>(shot)) {
        for (const auto* stage :
             {&detonator->detonatingStateSpawnObjects, &detonator->detonatedStateSpawnObjects}) {
            // Goes one level deep: a hit of 20 and a spawned blast of 50 give 70, but a detonator
            // on the blast is not followed.
            for (const engine::TemplateRef& spawned : *stage)
                total += ownDamage(spawned, healthType);
        }
    }
    return total;
}

}  // namespace Halden::Skirmish::shotStats
