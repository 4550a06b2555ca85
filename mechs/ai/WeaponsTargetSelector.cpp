#include "mechs/ai/WeaponsTargetSelector.h"

#include "combat/Vehicle.h"
#include "engine/core/Node.h"
#include "radar/TargetSelector.h"

namespace Halden::Skirmish {

Radar::TargetSelector* weaponsTargetSelector(const Vehicle& vehicle) {
    return vehicle.node()->getComponentInChildren<Radar::TargetSelector>();
}

}  // namespace Halden::Skirmish
