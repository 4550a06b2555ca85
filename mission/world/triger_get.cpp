/*
 * Logs the name of whatever touches the object, with one hook for triggers and one for collisions,
 * and changes no state.
 */
#include "mission/world/triger_get.h"

#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/Collision.h"

void triger_get::onTriggerEnter(engine::Collider& other) {
    engine::log::debug("{}", other.node()->name());
}

void triger_get::onCollisionEnter(const engine::Collision& collision) {
    // A collision may arrive without a collider, which is skipped rather than dereferenced.
    if (collision.collider) engine::log::debug("{}", collision.collider->node()->name());
}

void triger_get::describe(engine::Schema<triger_get>&) {}
