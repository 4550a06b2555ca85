/*
 * Turns a hit or a blast into damage and healing calls on damage receivers. A direct hit serves
 * the one receiver on the struck collider's node; an area effect walks the receivers its scanner
 * currently lists. Both paths skip receivers that share the modifier's root, turn distance into a
 * fraction x, and let valueFor() pick the amount for the receiver's health type. Damage is applied
 * before healing, and an amount of exactly zero makes no call.
 */
#include "combat/HealthModifier.h"

#include "combat/DamageReceiver.h"
#include "combat/DamageReceiverScanner.h"
#include "combat/HealthModifierType.h"
#include "combat/HealthType.h"
#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/RaycastHit.h"

namespace Halden::Skirmish {
namespace {

/// The value for `type`: the default, or an override entry scaled by the curve at `x`. With
/// `lastWins` a later matching entry replaces an earlier one; otherwise the first match wins.
float valueFor(const HealthType* type, float defaultValue, const std::vector<HealthModifierValue>& overrides,
               const engine::anim::AnimationCurve& curve, float x, float step, bool lastWins) {
    // The curve scales override entries only; the default applies in full at every distance. With
    // step 1, default 10 and an override of 40, a curve value of 0.5 gives 40 * 0.5 = 20 for the
    // matching type and 10 for the others.
    float value = defaultValue * step;
    for (const HealthModifierValue& entry : overrides) {
        if (entry.HealthType() != type) continue;
        value = curve.evaluate(x) * entry.Value() * step;
        if (!lastWins) break;
    }
    return value;
}

}  // namespace

void HealthModifierValue::describe(engine::Schema<HealthModifierValue>& s) {
    s.field("healthType", &HealthModifierValue::healthType).field("value", &HealthModifierValue::value);
}

void HealthModifier::SetRootTransform(engine::Node* root) {
    rootTransform = engine::Ref<engine::Node>(root);
}

void HealthModifier::reset() {
    rootTransform = engine::Ref<engine::Node>(node());
}

float HealthModifier::step() const {
    // Time-based values are amounts per second: 50 at a frame time of 0.02 s deals 1 per call.
    // Otherwise each call deals the full value.
    return timeBased ? engine::Time::deltaTime() : 1.0f;
}

void HealthModifier::RaycastHitDamage(const engine::RaycastHit& hit) {
    if (!hit.collider) return;
    // Only the collider's own node is searched, so a receiver on a parent node is not found.
    DamageReceiver* r = hit.collider->node()->getComponent<DamageReceiver>();
    if (!r) return;
    engine::Node* root = rootTransform.get();
    if (r->RootTransform() == root) return;
    // Distance is measured from this node to the hit point: with a maxEffectDistance of 200, a hit
    // 50 away gives x = 0.25.
    const float s = step();
    // A zero effect distance is a point-blank weapon: the whole range maps to the curve's end.
    const float x =
        maxEffectDistance > 0.0f ? glm::distance(node()->position(), hit.point) / maxEffectDistance : 1.0f;
    const HealthType* type = r->HealthType();
    // The last matching override counts here, while area damage takes the first: with entries of
    // 10 and 30 for one type, a direct hit uses 30 and a blast uses 10.
    const float damage =
        valueFor(type, defaultDamageValue, damageOverrideValues, damageFalloffCurve, x, s, true);
    if (damage != 0.0f) r->Damage(damage, hit.point, healthModifierType, root);
    const float healing =
        valueFor(type, defaultHealingValue, healingOverrideValues, healingFalloffCurve, x, s, true);
    if (healing != 0.0f) r->Heal(healing, hit.point, healthModifierType, root);
}

void HealthModifier::RaycastHitAreaDamage(const engine::RaycastHit& hit) {
    // The hit point only sets where distances are measured from. Who is affected still depends on
    // the scanner's list, and the struck collider is not looked at.
    EmitDamageFromPoint(hit.point);
}

void HealthModifier::EmitDamage() {
    EmitDamageFromPoint(node()->position());
}

void HealthModifier::EmitDamageFromPoint(glm::vec3 damageEmissionPoint) {
    DamageReceiverScanner* scanner = areaDamageReceiverScanner.get();
    if (!scanner) return;
    const float radius = scanner->Radius();
    if (radius <= 0.0f) return;  // no sphere configured: nothing is in range
    engine::Node* root = rootTransform.get();
    const float s = step();
    // A reference to the scanner's live list, not a copy, so the loop reads the size again on each
    // pass.
    const auto& receivers = scanner->DamageReceiversInRange();
    // By index: the listeners of a hit may change the scanner's list.
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        DamageReceiver* r = receivers[i].get();
        // The scanner does not drop receivers for being destroyed, so an entry may no longer
        // resolve to an object.
        if (!r || r->RootTransform() == root) continue;
        const glm::vec3 c = r->GetClosestPoint(damageEmissionPoint);
        // Measured to the closest point of the receiver, so a large target is rated by its nearest
        // part: 3 units away with radius 12 gives 0.25. The fraction can exceed 1 when the
        // emission point is away from the scanner's centre.
        const float x = glm::distance(damageEmissionPoint, c) / radius;
        const HealthType* type = r->HealthType();
        const float damage =
            valueFor(type, defaultDamageValue, damageOverrideValues, damageFalloffCurve, x, s, false);
        if (damage != 0.0f) r->Damage(damage, c, healthModifierType, root);
        const float healing =
            valueFor(type, defaultHealingValue, healingOverrideValues, healingFalloffCurve, x, s, false);
        if (healing != 0.0f) r->Heal(healing, c, healthModifierType, root);
    }
}

void HealthModifier::describe(engine::Schema<HealthModifier>& s) {
    // The emit and raycast methods are registered as operations next to the fields, which makes
    // them reachable by name through the schema.
    s.field("defaultDamageValue", &HealthModifier::defaultDamageValue)
        .field("damageOverrideValues", &HealthModifier::damageOverrideValues)
        .field("damageFalloffCurve", &HealthModifier::damageFalloffCurve)
        .field("defaultHealingValue", &HealthModifier::defaultHealingValue)
        .field("healingOverrideValues", &HealthModifier::healingOverrideValues)
        .field("healingFalloffCurve", &HealthModifier::healingFalloffCurve)
        .field("healthModifierType", &HealthModifier::healthModifierType)
        .field("timeBased", &HealthModifier::timeBased)
        .field("maxEffectDistance", &HealthModifier::maxEffectDistance)
        .field("rootTransform", &HealthModifier::rootTransform)
        .field("areaDamageReceiverScanner", &HealthModifier::areaDamageReceiverScanner)
        .operation("RaycastHitDamage", &HealthModifier::RaycastHitDamage)
        .operation("RaycastHitAreaDamage", &HealthModifier::RaycastHitAreaDamage)
        .operation("EmitDamage", &HealthModifier::EmitDamage)
        .operation("EmitDamageFromPoint", &HealthModifier::EmitDamageFromPoint);
}

}  // namespace Halden::Skirmish
