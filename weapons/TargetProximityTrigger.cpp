/*
 * Decides when a missile's fuse goes off. Scanner events set or clear a flag for receivers that
 * share the target's root, and update() polls CheckTrigger() while that flag is set and the fuse
 * has not yet fired. Enabling restores the placed target, so SetTarget() for a flight has to come
 * after onEnable(), or its target is overwritten.
 */
#include "weapons/TargetProximityTrigger.h"

#include "combat/DamageReceiver.h"
#include "combat/DamageReceiverScanner.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Rigidbody.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish {

void TargetProximityTrigger::reset() {
    m_rigidbody = engine::Ref<engine::Rigidbody>(node()->getComponent<engine::Rigidbody>());
}

void TargetProximityTrigger::onStart() {
    if (!scanner) return;
    scanner->onDamageReceiverDetected.add(this, &TargetProximityTrigger::OnDamageReceiverDetected);
    scanner->onDamageReceiverUndetected.add(this, &TargetProximityTrigger::OnDamageReceiverUndetected);
}

void TargetProximityTrigger::onDestroy() {
    if (!scanner) return;
    scanner->onDamageReceiverDetected.remove(this, &TargetProximityTrigger::OnDamageReceiverDetected);
    scanner->onDamageReceiverUndetected.remove(this, &TargetProximityTrigger::OnDamageReceiverUndetected);
}

void TargetProximityTrigger::onCreate() {
    // Saved before a flight can replace the target, since onEnable() copies this value back each
    // time.
    placedTarget_ = target;
}

void TargetProximityTrigger::onEnable() {
    triggered = false;
    targetInsideTrigger = false;
    target = placedTarget_;
}

void TargetProximityTrigger::SetTarget(Radar::Trackable* newTarget) {
    target = engine::Ref<Radar::Trackable>(newTarget);
}

bool TargetProximityTrigger::belongsToTarget(const DamageReceiver* receiver) const {
    // Roots are compared, so a hit on a different part of the same object still counts. The null
    // check keeps two missing roots from matching as equal.
    return target && receiver && receiver->RootTransform() &&
           receiver->RootTransform() == target->RootTransform();
}

void TargetProximityTrigger::OnDamageReceiverDetected(DamageReceiver* receiver) {
    if (belongsToTarget(receiver)) targetInsideTrigger = true;
}

void TargetProximityTrigger::OnDamageReceiverUndetected(DamageReceiver* receiver) {
    if (belongsToTarget(receiver)) targetInsideTrigger = false;
}

bool TargetProximityTrigger::CheckTrigger() {
    if (!target || !targetInsideTrigger) return false;
    if (triggerMode == TargetProximityTriggerMode::OnTargetInRange) return true;
    // Compares the gap one frame ahead with the gap now. With 10 now, a projected 8 means still
    // closing and holds fire, while 12 fires. Equal distances do not fire, which covers both being
    // capped at the radius.
    return GetClosestDistanceToTarget(engine::Time::deltaTime()) > GetClosestDistanceToTarget(0.0f);
}

float TargetProximityTrigger::GetClosestDistanceToTarget(float timeProjection) {
    glm::vec3 centre(0.0f);
    float best = 0.0f;
    // Sphere() supplies the centre and the starting best, so a receiver farther than the radius
    // never raises the result.
    if (!scanner || !scanner->Sphere(centre, best)) return 0.0f;
    if (!target) return best;
    const Radar::LinkableVariable* velocity = target->variable(targetTrackableVelocityKey);
    const glm::vec3 targetVelocity = velocity ? velocity->Vector3Value() : glm::vec3(0.0f);
    const glm::vec3 ownVelocity = m_rigidbody ? m_rigidbody->velocity() : glm::vec3(0.0f);
    const glm::vec3 shift = targetVelocity * timeProjection - ownVelocity * timeProjection;
    // Only the centre moves, by the relative motion, so receivers stay where they are. Closing at
    // 100 on a still target for 0.02 s moves it 2 forward, turning a gap of 10 into 8.
    const glm::vec3 p = centre - shift;
    for (const auto& r : scanner->DamageReceiversInRange()) {
        if (!belongsToTarget(r.get())) continue;
        const float d = glm::distance(r->GetClosestPoint(p), p);
        if (d < best) best = d;
    }
    return best;
}

void TargetProximityTrigger::update() {
    if (targetInsideTrigger && !triggered && CheckTrigger()) {
        onTriggered.invoke();
        triggered = true;
    }
}

void TargetProximityTrigger::describe(engine::Schema<TargetProximityTrigger>& s) {
    s.field("target", &TargetProximityTrigger::target)
        .field("scanner", &TargetProximityTrigger::scanner)
        .field("triggerMode", &TargetProximityTrigger::triggerMode)
        .field("targetTrackableVelocityKey", &TargetProximityTrigger::targetTrackableVelocityKey)
        .field("m_rigidbody", &TargetProximityTrigger::m_rigidbody)
        .event("onTriggered", &TargetProximityTrigger::onTriggered)
        .operation("SetTarget", &TargetProximityTrigger::SetTarget);
}

}  // namespace Halden::Skirmish
