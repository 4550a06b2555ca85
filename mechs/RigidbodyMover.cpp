/*
 * Sets the body's velocity once per enable, turned from the node's axes by its rotation at that
 * moment; without a body it does nothing.
 */
#include "mechs/RigidbodyMover.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

void RigidbodyMover::onCreate() {
    // A body assigned beforehand is kept.
    if (!rBody) rBody = node()->getComponent<engine::Rigidbody>();
}

void RigidbodyMover::onEnable() {
    if (rBody) rBody->setVelocity(node()->transformDirection(velocity));
}

void RigidbodyMover::describe(engine::Schema<RigidbodyMover>& s) {
    s.field("velocity", &RigidbodyMover::velocity).field("rBody", &RigidbodyMover::rBody);
}

}  // namespace Halden::Skirmish
