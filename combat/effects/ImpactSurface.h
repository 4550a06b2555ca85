#pragma once
// What a shot hit, as far as its impact effect is concerned: a robot's armour throws sparks, a
// building's wall puffs dust, the ground takes a scorch mark.

#include <string_view>

namespace engine {
struct RaycastHit;
}  // namespace engine

namespace Halden::Skirmish {

enum class ImpactSurface { Armour, Building, Ground };

/// The node tags that name a surface outright ("Armour", "Building", "Ground").
bool surfaceForTag(std::string_view tag, ImpactSurface& out);

/// The surface of a hit: a tag on the hit collider's node names it outright; otherwise a collider
/// carrying a damage receiver is armour, a face turned up towards the sky is ground, and anything
/// else (walls, props, barriers) is a building.
ImpactSurface classifyImpact(const engine::RaycastHit& hit);

}  // namespace Halden::Skirmish
