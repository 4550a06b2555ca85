/*
 * Places one unrotated explosion at the node's position for each Explode call, from the scene's
 * pool manager when pooling is on and as a fresh copy otherwise.
 */
#include "combat/projectiles/ExplosionGenerator.h"

#include "combat/pooling/PoolManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace Halden::Skirmish {

void ExplosionGenerator::onStart() {
    // Checked once here, so a missing manager is warned about at start and not at each explosion.
    if (usePoolManager && !runtime()->singleIfAny<Pooling::PoolManager>()) {
        engine::log::warn("No pool manager found in scene, please add one to pool explosions.");
        usePoolManager = false;
    }
}

void ExplosionGenerator::Explode() {
    if (!explosionTemplate) return;
    // glm takes w first, so this is the identity rotation.
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    // Looked up again, since the manager may have gone after the start; a null result leads to a
    // plain copy.
    auto* pools = usePoolManager ? runtime()->singleIfAny<Pooling::PoolManager>() : nullptr;
    if (pools) {
        pools->Get(explosionTemplate, node()->position(), none, nullptr);
    } else {
        engine::instantiate(explosionTemplate, node()->position(), none);
    }
}

void ExplosionGenerator::describe(engine::Schema<ExplosionGenerator>& s) {
    s.field("usePoolManager", &ExplosionGenerator::usePoolManager)
        .field("explosionTemplate", &ExplosionGenerator::explosionTemplate)
        .operation("Explode", &ExplosionGenerator::Explode);
}

}  // namespace Halden::Skirmish
