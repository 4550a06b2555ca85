/*
 * Classifies a hit, picks the template for that surface and places it at the hit point, turned
 * along the normal. The scene's pool manager supplies the object if there is one; otherwise a new
 * one is instantiated.
 */
#include "combat/effects/ImpactEffects.h"

#include "combat/pooling/PoolManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/RaycastHit.h"

namespace Halden::Skirmish {

const engine::TemplateRef& ImpactEffects::impactFor(ImpactSurface surface) const {
    switch (surface) {
        case ImpactSurface::Armour:
            return armourImpact;
        case ImpactSurface::Ground:
            return groundImpact;
        case ImpactSurface::Building:
            break;
    }
    // Building shares this return with any value outside the enum, so the function always has a
    // reference to give back.
    return buildingImpact;
}

void ImpactEffects::SpawnAtHit(const engine::RaycastHit& hit) {
    const engine::TemplateRef& effect = impactFor(classifyImpact(hit));
    // A surface whose template is unset simply shows no effect.
    if (!effect) return;
    const glm::quat facing = engine::lookRotation(hit.normal);
    if (auto* pools = runtime()->singleIfAny<Pooling::PoolManager>()) {
        pools->Get(effect, hit.point, facing, nullptr);
    } else {
        engine::instantiate(effect, hit.point, facing);
    }
}

void ImpactEffects::describe(engine::Schema<ImpactEffects>& s) {
    s.field("armourImpact", &ImpactEffects::armourImpact)
        .field("buildingImpact", &ImpactEffects::buildingImpact)
        .field("groundImpact", &ImpactEffects::groundImpact)
        .operation("SpawnAtHit", &ImpactEffects::SpawnAtHit);
}

}  // namespace Halden::Skirmish
