/*
 * Turns a launch call into one shot: picks the muzzle, takes a copy from the pool or makes a new
 * one, then gives it its owner, the launcher's motion and any delay before announcing it. The
 * stored root is passed on as the owner, and its body supplies the inherited velocity. ShotDelay
 * brings in the delay from a repeater that is firing at that moment.
 */
#include "combat/triggerables/ProjectileLauncher.h"

#include "combat/pooling/PoolManager.h"
#include "combat/projectiles/Projectile.h"
#include "combat/triggerables/ShotDelay.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

void ProjectileLauncher::SetRootTransform(engine::Node* root) {
    rootTransform = engine::Ref<engine::Node>(root);
    // Re-read together with the root, so a launcher moved to another vehicle does not inherit the
    // old one's velocity; a null root clears it.
    rBody = engine::Ref<engine::Rigidbody>(root ? root->getComponent<engine::Rigidbody>() : nullptr);
}

void ProjectileLauncher::reset() {
    spawnPoint = engine::Ref<engine::Node>(node());
}

void ProjectileLauncher::onCreate() {
    if (!rootTransform) SetRootTransform(node()->topmost());
}

void ProjectileLauncher::onStart() {
    if (usePoolManager && !runtime()->singleIfAny<Pooling::PoolManager>()) {
        usePoolManager = false;
        engine::log::warn("No PoolManager component found in scene, please add one to pool projectiles.");
    }
}

void ProjectileLauncher::LaunchProjectile() {
    if (!projectileTemplate) return;
    const engine::Node* muzzle = spawnPoint ? spawnPoint.get() : node();
    engine::Node* shot = nullptr;
    // Looked up for each shot, so a manager gone since onStart leads to a new copy.
    auto* pools = usePoolManager ? runtime()->singleIfAny<Pooling::PoolManager>() : nullptr;
    if (pools) {
        shot = pools->Get(projectileTemplate, muzzle->position(), muzzle->rotation(), nullptr);
    } else {
        shot = engine::instantiate(projectileTemplate, muzzle->position(), muzzle->rotation());
    }
    if (!shot) return;
    if (auto* projectile = shot->getComponent<Projectile>()) {
        projectile->SetSenderRootTransform(rootTransform.get());
        if (addLauncherVelocityToProjectile && rBody) projectile->AddVelocity(rBody->velocity());
        // Comes after AddVelocity because the catch-up uses the final velocity: at 100 plus 20
        // units per second, 0.05 s late means 6 units, not 5.
        if (const float late = ShotDelay::current(); late > 0.0f) projectile->LaunchedLate(late);
    }
    // Raised last, so listeners get a shot that already has its owner.
    onProjectileLaunched.invoke(shot);
}

void ProjectileLauncher::describe(engine::Schema<ProjectileLauncher>& s) {
    s.field("spawnPoint", &ProjectileLauncher::spawnPoint)
        .field("projectileTemplate", &ProjectileLauncher::projectileTemplate)
        .field("usePoolManager", &ProjectileLauncher::usePoolManager)
        .field("addLauncherVelocityToProjectile", &ProjectileLauncher::addLauncherVelocityToProjectile)
        .field("rootTransform", &ProjectileLauncher::rootTransform)
        .event("onProjectileLaunched", &ProjectileLauncher::onProjectileLaunched)
        .operation("LaunchProjectile", &ProjectileLauncher::LaunchProjectile);
}

}  // namespace Halden::Skirmish
