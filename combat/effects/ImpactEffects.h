#pragma once

#include "combat/effects/ImpactSurface.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"

namespace engine {
struct RaycastHit;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Places the impact effect that fits what a shot hit, from the pool manager when there is one:
/// sparks on armour, dust on buildings, a scorch on the ground. Bound to a scanner's or beam's
/// hit report.
class ImpactEffects : public engine::Component {
public:
    engine::TemplateRef armourImpact;
    engine::TemplateRef buildingImpact;
    engine::TemplateRef groundImpact;

    const engine::TemplateRef& impactFor(ImpactSurface surface) const;
    /// The fitting effect at the hit point, facing out of the surface.
    void SpawnAtHit(const engine::RaycastHit& hit);

    static void describe(engine::Schema<ImpactEffects>& s);
};

}  // namespace Halden::Skirmish
