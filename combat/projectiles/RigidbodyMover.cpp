/*
 * Turns gravity and drag off on the node's rigidbody in reset, and on each enable sets its
 * velocity from the configured local one.
 */
#include "combat/projectiles/RigidbodyMover.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

void RigidbodyMover::reset() {
    rBody = engine::Ref<engine::Rigidbody>(node()->getComponent<engine::Rigidbody>());
    if (!rBody) return;
    rBody->setUseGravity(false);
    rBody->setDrag(0.0f);
}

void RigidbodyMover::onEnable() {
    if (!rBody) rBody = engine::Ref<engine::Rigidbody>(node()->getComponent<engine::Rigidbody>());
    // The rotation takes the local velocity into world space: turned 90 degrees about Y, (0, 0,
    // 10) becomes (10, 0, 0).
    if (rBody) rBody->setVelocity(node()->rotation() * velocity);
}

void RigidbodyMover::describe(engine::Schema<RigidbodyMover>& s) {
    s.field("velocity", &RigidbodyMover::velocity).field("rBody", &RigidbodyMover::rBody);
}

}  // namespace Halden::Skirmish
