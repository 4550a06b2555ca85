/*
 * Turns trigger enter and exit calls into a list of receivers without duplicates, and raises an
 * event for each join and leave. Both paths go from the collider to the receiver on its node, then
 * compare the receiver's closest point with the sphere, so several colliders on one object are
 * judged together. The list is changed before the event is raised, so a listener sees the updated
 * list.
 */
#include "combat/DamageReceiverScanner.h"

#include <algorithm>

#include "combat/DamageReceiver.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

engine::SphereCollider* DamageReceiverScanner::findSphereOnNode() const {
    return node()->getComponent<engine::SphereCollider>();
}

bool DamageReceiverScanner::Sphere(glm::vec3& centre, float& radius) {
    // The collider may have been added after this component; look again while none is known.
    if (!scannerTriggerCollider)
        scannerTriggerCollider = engine::Ref<engine::SphereCollider>(findSphereOnNode());
    const engine::SphereCollider* sphere = scannerTriggerCollider.get();
    if (!sphere) return false;
    centre = sphere->node()->transformPoint(sphere->center());
    radius = sphere->radius();
    return true;
}

float DamageReceiverScanner::Radius() {
    glm::vec3 centre;
    float radius = 0.0f;
    return Sphere(centre, radius) ? radius : 0.0f;
}

void DamageReceiverScanner::reset() {
    scannerTriggerCollider = engine::Ref<engine::SphereCollider>(findSphereOnNode());
}

void DamageReceiverScanner::onDisable() {
    // Taken out first (a listener may switch the scanner on again), into a list kept for the
    // purpose, so a pooled scanner's lives reuse the two lists' storage instead of allocating.
    leaving_.swap(damageReceiversInRange);
    for (const auto& r : leaving_) {
        // A receiver that no longer exists resolves to null and is dropped without an event.
        if (DamageReceiver* receiver = r.get()) onDamageReceiverUndetected.invoke(receiver);
    }
    leaving_.clear();
}

void DamageReceiverScanner::onTriggerEnter(engine::Collider& collider) {
    colliderEntered(collider);
}

void DamageReceiverScanner::onTriggerExit(engine::Collider& collider) {
    colliderExited(collider);
}

void DamageReceiverScanner::colliderEntered(engine::Collider& collider) {
    DamageReceiver* r = collider.node()->getComponent<DamageReceiver>();
    glm::vec3 centre;
    float radius = 0.0f;
    if (!r || !Sphere(centre, radius)) return;
    // A point exactly on the radius does not join, and in colliderExited it does not leave either,
    // so the boundary keeps the current membership.
    if (glm::distance(r->GetClosestPoint(centre), centre) >= radius) return;
    const engine::Ref<DamageReceiver> ref(r);
    // A second collider of a listed receiver ends here, so detection is announced once per stay.
    if (std::find(damageReceiversInRange.begin(), damageReceiversInRange.end(), ref) !=
        damageReceiversInRange.end()) {
        return;
    }
    damageReceiversInRange.push_back(ref);
    onDamageReceiverDetected.invoke(r);
}

void DamageReceiverScanner::colliderExited(engine::Collider& collider) {
    DamageReceiver* r = collider.node()->getComponent<DamageReceiver>();
    glm::vec3 centre;
    float radius = 0.0f;
    if (!r || !Sphere(centre, radius)) return;
    // One collider leaving is not enough. With radius 5 and enabled colliders at distances 3 and
    // 6, the closest point is at 3 and the receiver stays.
    if (glm::distance(r->GetClosestPoint(centre), centre) <= radius) return;
    const auto it = std::find(damageReceiversInRange.begin(), damageReceiversInRange.end(),
                              engine::Ref<DamageReceiver>(r));
    // A collider can leave although its receiver never passed the join test; then there is nothing
    // to announce.
    if (it == damageReceiversInRange.end()) return;
    damageReceiversInRange.erase(it);
    onDamageReceiverUndetected.invoke(r);
}

void DamageReceiverScanner::describe(engine::Schema<DamageReceiverScanner>& s) {
    s.field("scannerTriggerCollider", &DamageReceiverScanner::scannerTriggerCollider)
        .field("damageReceiversInRange", &DamageReceiverScanner::damageReceiversInRange)
        .event("onDamageReceiverDetected", &DamageReceiverScanner::onDamageReceiverDetected)
        .event("onDamageReceiverUndetected", &DamageReceiverScanner::onDamageReceiverUndetected);
}

}  // namespace Halden::Skirmish
