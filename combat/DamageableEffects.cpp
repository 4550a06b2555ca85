/*
 * Reacts to a pool's damage event by activating the visuals whose threshold has been passed. The
 * subscription is made once, in onStart, to the pool known then; assigning the field later does
 * not move it.
 */
#include "combat/DamageableEffects.h"

#include "combat/Damageable.h"
#include "combat/HealthModifierType.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void DamageEnabledObject::describe(engine::Schema<DamageEnabledObject>& s) {
    s.field("damageEnabledObject", &DamageEnabledObject::damageEnabledObject)
        .field("healthFractionThreshold", &DamageEnabledObject::healthFractionThreshold);
}

void DamageableEffects::reset() {
    damageable = engine::Ref<Damageable>(node()->getComponent<Damageable>());
}

void DamageableEffects::onStart() {
    // The pool may have been added after this component; the default is the one on this object.
    if (!damageable) damageable = engine::Ref<Damageable>(node()->getComponent<Damageable>());
    if (Damageable* d = damageable.get()) d->onDamaged.add(this, &DamageableEffects::OnDamaged);
}

void DamageableEffects::OnDamaged(float, glm::vec3, HealthModifierType*, engine::Node*) {
    const Damageable* d = damageable.get();
    if (!d) return;
    // The pool lowers its health before raising onDamaged, so this fraction already includes the
    // hit.
    const float fraction = d->CurrentHealthFraction();
    for (const DamageEnabledObject& entry : damageEnabledObjects) {
        engine::Node* visual = entry.damageEnabledObject.get();
        // The comparison is strict: at threshold 0.5 and starting health 100, 50 leaves the visual
        // off and 49 turns it on. One large hit can activate several.
        if (visual && !visual->activeSelf() && fraction < entry.healthFractionThreshold)
            visual->setActive(true);
    }
}

void DamageableEffects::describe(engine::Schema<DamageableEffects>& s) {
    s.field("damageable", &DamageableEffects::damageable)
        .field("damageEnabledObjects", &DamageableEffects::damageEnabledObjects);
}

}  // namespace Halden::Skirmish
