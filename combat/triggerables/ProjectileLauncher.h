#pragma once

#include "combat/IRootTransformUser.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

using OnProjectileLauncherProjectileLaunchedEventHandler = engine::Event<engine::Node*>;

/// Launches a copy of its projectile template at the muzzle for each repeater action, owned by
/// its vehicle's root.
class ProjectileLauncher : public engine::Component, public IRootTransformUser {
public:
    engine::Ref<engine::Node> spawnPoint;
    engine::TemplateRef projectileTemplate;
    bool usePoolManager = false;
    bool addLauncherVelocityToProjectile = false;
    OnProjectileLauncherProjectileLaunchedEventHandler onProjectileLaunched;
    engine::Ref<engine::Node> rootTransform;
    engine::Ref<engine::Rigidbody> rBody;

    const engine::TemplateRef& ProjectileTemplate() const { return projectileTemplate; }
    /// Stores the root and re-reads its body.
    void SetRootTransform(engine::Node* root) override;
    /// spawnPoint := its own node.
    void reset() override;
    /// Roots itself at its topmost ancestor when no root was given.
    void onCreate() override;
    /// Falls back to new copies, with a warning, when there is no pool manager.
    void onStart() override;
    virtual void LaunchProjectile();

    static void describe(engine::Schema<ProjectileLauncher>& s);
};

}  // namespace Halden::Skirmish
