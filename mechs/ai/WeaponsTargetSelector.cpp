#include "mechs/ai/WeaponsTargetSelector.h"

#include "combat/Vehicle.h"
#include "engine/core/Node.h"
#include "radar/TargetSelector.h"

namespace Halden::Skirmish {

Radar::TargetSelector* weaponsTargetSelector(const Vehicle& vehicle) {
    // The robots' weapon manager aims at the selector of the robot's own radar, the first
    // selector in its tree; reading it here keeps the AI below the weapons layer.
    return vehicle.node()->getComponentInChildren<Radar::TargetSelector>();
}

}  // namespace Halden::Skirmish
