/*
 * Holds one shared table of physics functions for callers to reach through current(). Installing a
 * table replaces the whole of the earlier one: entries left null fall back to the defaults here,
 * not to what was installed before. Most defaults find nothing, but enabling a collider and the
 * closest point are answered from the component alone.
 */
#include "combat/PhysicsBridge.h"

#include "combat/CollisionRecord.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {
namespace {

void noColliders(const engine::Node&, std::vector<engine::Component*>&) {}
engine::Component* noColliderComponent(engine::Collider&) {
    return nullptr;
}
void setComponentEnabled(engine::Component& c, bool enabled) {
    c.setEnabled(enabled);
}
glm::vec3 nodePosition(const engine::Component& c, const glm::vec3&) {
    return c.node()->position();
}
engine::Node* noBody(const engine::Component&) {
    return nullptr;
}
engine::Component* noBodyOn(const engine::Node&) {
    return nullptr;
}
// Leaves both outputs unwritten, so they mean nothing after a false result.
bool noSphere(const engine::Component&, glm::vec3&, float&) {
    return false;
}
// Empties the caller's vector and record, so contacts from an earlier collision cannot linger when
// both are reused.
void noContacts(const engine::Collision&, const engine::Node&, CollisionRecord& out,
                std::vector<ContactRecord>& points) {
    points.clear();
    out = CollisionRecord{};
}

PhysicsBridge withDefaults(PhysicsBridge b) {
    if (!b.collidersOn) b.collidersOn = &noColliders;
    if (!b.colliderComponent) b.colliderComponent = &noColliderComponent;
    if (!b.setColliderEnabled) b.setColliderEnabled = &setComponentEnabled;
    if (!b.closestPoint) b.closestPoint = &nodePosition;
    if (!b.attachedBodyNode) b.attachedBodyNode = &noBody;
    if (!b.bodyOn) b.bodyOn = &noBodyOn;
    if (!b.sphere) b.sphere = &noSphere;
    if (!b.readCollision) b.readCollision = &noContacts;
    return b;
}

PhysicsBridge& installed() {
    static PhysicsBridge bridge = withDefaults({});
    return bridge;
}

}  // namespace

const PhysicsBridge& PhysicsBridge::current() {
    return installed();
}
void PhysicsBridge::install(const PhysicsBridge& bridge) {
    installed() = withDefaults(bridge);
}
void PhysicsBridge::restoreDefaults() {
    installed() = withDefaults({});
}

}  // namespace Halden::Skirmish
