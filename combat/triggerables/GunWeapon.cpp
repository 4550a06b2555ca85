/*
 * Works out a gun's damage and speed on demand by searching its module's subtree and reading the
 * launcher's projectile template, so no shot has to be created.
 */
#include "combat/triggerables/GunWeapon.h"

#include <limits>

#include "combat/HealthModifier.h"
#include "combat/beams/BeamController.h"
#include "combat/projectiles/RigidbodyMover.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "combat/triggerables/ShotStats.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

float GunWeapon::GetDamage(const HealthType* healthType) const {
    // A damage source found on the module itself wins, and the launcher's projectile is then not
    // added in.
    if (const auto* own = node()->getComponentInChildren<HealthModifier>(true))
        return shotStats::damageOf(*own, healthType);
    const auto* launcher = node()->getComponentInChildren<ProjectileLauncher>(true);
    return launcher ? shotStats::damage(launcher->ProjectileTemplate(), healthType) : 0.0f;
}

float GunWeapon::GetSpeed() const {
    if (const auto* launcher = node()->getComponentInChildren<ProjectileLauncher>(true)) {
        const auto* mover = engine::templateComponent<RigidbodyMover>(launcher->ProjectileTemplate());
        // The length does not depend on the frame: a local velocity of (3, 0, 4) gives 5.
        return mover ? glm::length(mover->Velocity()) : 0.0f;
    }
    if (node()->getComponentInChildren<BeamController>(true)) return std::numeric_limits<float>::max();
    return 0.0f;
}

void GunWeapon::describe(engine::Schema<GunWeapon>&) {}

}  // namespace Halden::Skirmish
