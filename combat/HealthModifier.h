#pragma once

#include <vector>

#include <glm/glm.hpp>
#include "combat/HealthModifierValue.h"
#include "combat/IRootTransformUser.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
struct RaycastHit;
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class DamageReceiver;
class DamageReceiverScanner;
class HealthModifierType;

/// A damage source (projectile, beam, explosion): turns a ray-cast hit or an area emission into
/// damage and healing per health type, with fall-off over distance, and never hurts the thing
/// whose root it was given. Its four damage operations are the targets of the hit and
/// detonation events of the sources' templates.
class HealthModifier : public engine::Component, public IRootTransformUser {
public:
    /// Damage for a receiver whose health type has no override (no fall-off).
    float defaultDamageValue = 100.0f;
    std::vector<HealthModifierValue> damageOverrideValues;
    /// Multiplier over normalised distance, applied to override damage.
    engine::anim::AnimationCurve damageFalloffCurve =
        engine::anim::AnimationCurve::linear(0.0f, 1.0f, 1.0f, 1.0f);
    /// Healing for a receiver whose health type has no override (no fall-off).
    float defaultHealingValue = 0.0f;
    std::vector<HealthModifierValue> healingOverrideValues;
    /// Multiplier over normalised distance, applied to override healing.
    engine::anim::AnimationCurve healingFalloffCurve =
        engine::anim::AnimationCurve::linear(0.0f, 1.0f, 1.0f, 1.0f);
    /// Passed with every damage and heal call.
    HealthModifierType* healthModifierType = nullptr;
    /// When true, every value is per second and scaled by the frame's time step.
    bool timeBased = false;
    /// The ray-cast hit distance that maps to 1 on the fall-off curves.
    float maxEffectDistance = 2000.0f;
    /// Root of the source: passed as the damage source and used to skip self-hits. Reset: the
    /// component's own node.
    engine::Ref<engine::Node> rootTransform;
    /// The scanner whose receivers area damage reaches.
    engine::Ref<DamageReceiverScanner> areaDamageReceiverScanner;

    float DefaultDamageValue() const { return defaultDamageValue; }
    const std::vector<HealthModifierValue>& DamageOverrideValues() const { return damageOverrideValues; }
    float DefaultHealingValue() const { return defaultHealingValue; }
    const std::vector<HealthModifierValue>& HealingOverrideValues() const { return healingOverrideValues; }
    engine::Node* RootTransform() const { return rootTransform.get(); }

    /// The owner's root, handed over by a module or a projectile.
    void SetRootTransform(engine::Node* root) override;
    /// rootTransform := the component's own node.
    void reset() override;
    /// Damages and heals the receiver on the hit collider's object, unless it belongs to the
    /// source's own root. Override values fall off over hit distance / maxEffectDistance (a later
    /// matching entry replaces an earlier one).
    virtual void RaycastHitDamage(const engine::RaycastHit& hit);
    /// Area effect centred on the hit point.
    void RaycastHitAreaDamage(const engine::RaycastHit& hit);
    /// Area effect centred on the modifier's own position.
    void EmitDamage();
    /// Area effect: every receiver in the scanner's range not of the source's root is damaged and
    /// healed at its closest point to `damageEmissionPoint`. Override values fall off over
    /// distance / scanner radius (the first matching entry wins).
    void EmitDamageFromPoint(glm::vec3 damageEmissionPoint);

    static void describe(engine::Schema<HealthModifier>& s);

private:
    float step() const;
};

}  // namespace Halden::Skirmish
