/*
 * Decides which surface a hit counts as, going from the most explicit evidence to the least: the
 * tag, then a damage receiver, then the slope of the face.
 */
#include "combat/effects/ImpactSurface.h"

#include "combat/DamageReceiver.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/RaycastHit.h"

namespace Halden::Skirmish {
namespace {
/// Faces within about 45 degrees of straight up read as ground.
constexpr float kGroundNormalY = 0.7f;
}  // namespace

// Matching is exact and case-sensitive; on false, `out` is left untouched.
bool surfaceForTag(std::string_view tag, ImpactSurface& out) {
    if (tag == "Armour") {
        out = ImpactSurface::Armour;
    } else if (tag == "Building") {
        out = ImpactSurface::Building;
    } else if (tag == "Ground") {
        out = ImpactSurface::Ground;
    } else {
        return false;
    }
    return true;
}

ImpactSurface classifyImpact(const engine::RaycastHit& hit) {
    if (hit.collider) {
        const engine::Node* n = hit.collider->node();
        ImpactSurface tagged{};
        if (surfaceForTag(n->tag(), tagged)) return tagged;
        if (n->getComponent<DamageReceiver>()) return ImpactSurface::Armour;
    }
    // With a unit normal, a 30 degree slope has y of about 0.87 and is ground; a 60 degree slope
    // has 0.5 and is a building.
    return hit.normal.y >= kGroundNormalY ? ImpactSurface::Ground : ImpactSurface::Building;
}

}  // namespace Halden::Skirmish
