/*
 * Works out a gun's damage and shot speed from the components under its node, without firing it. A
 * damage source under the gun itself answers directly. Otherwise the launcher's projectile
 * template is built as a detached tree, its components are read, and the tree is destroyed when
 * the call returns. Each getter builds it anew per call, so keep the result if you need it often.
 */
#include "combat/weapons/GunWeapon.h"

#include <limits>

#include "combat/HealthModifier.h"
#include "combat/beams/BeamController.h"
#include "combat/projectiles/RigidbodyMover.h"
#include "combat/weapons/ProjectileLauncher.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/NodeBuilder.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

namespace {
/// A detached build of a template (no hooks beyond reset run), to read its components' settings.
std::unique_ptr<engine::Node> probe(const engine::TemplateRef& tmpl) {
    engine::ContentLibrary* library = engine::ContentLibrary::current();
    engine::ReadContext ctx(library, tmpl.tmpl->file);
    engine::NodeBuilder builder(library);
    return builder.buildTemplate(*tmpl.tmpl, ctx);
}

float damageOf(const HealthModifier& modifier, const HealthType* type) {
    float value = modifier.defaultDamageValue;
    // There is no early exit: with two overrides for one type, say 10 and then 25, the result is
    // 25.
    for (const HealthModifierValue& v : modifier.damageOverrideValues) {
        if (v.healthType == type) value = v.value;
    }
    return value;
}
}  // namespace

float GunWeapon::GetDamage(const HealthType* healthType) const {
    if (const auto* own = node()->getComponentInChildren<HealthModifier>(true))
        return damageOf(*own, healthType);
    const auto* launcher = node()->getComponentInChildren<ProjectileLauncher>(true);
    if (!launcher || !launcher->ProjectileTemplate()) return 0.0f;
    // shot owns the tree that modifier points into, so it must stay in scope until the value has
    // been read.
    const std::unique_ptr<engine::Node> shot = probe(launcher->ProjectileTemplate());
    const auto* modifier = shot ? shot->getComponentInChildren<HealthModifier>(true) : nullptr;
    return modifier ? damageOf(*modifier, healthType) : 0.0f;
}

float GunWeapon::GetSpeed() const {
    if (const auto* launcher = node()->getComponentInChildren<ProjectileLauncher>(true)) {
        if (!launcher->ProjectileTemplate()) return 0.0f;
        const std::unique_ptr<engine::Node> shot = probe(launcher->ProjectileTemplate());
        const auto* mover = shot ? shot->getComponent<RigidbodyMover>() : nullptr;
        return mover ? glm::length(mover->Velocity()) : 0.0f;
    }
    // Reached only without a launcher: one that has no template has already answered 0, even
    // beside a beam.
    if (node()->getComponentInChildren<BeamController>(true)) return std::numeric_limits<float>::max();
    return 0.0f;
}

void GunWeapon::describe(engine::Schema<GunWeapon>&) {}

}  // namespace Halden::Skirmish
