#include "mechs/ai/WeaponsTargetSelector.h"

#include "combat/Vehicle.h"
#include "combat/targeting/Weapons.h"
#include "engine/core/Node.h"
#include "radar/TargetSelector.h"

namespace Halden::Skirmish {

Radar::TargetSelector* weaponsTargetSelector(const Vehicle& vehicle) {
    // The weapons manager names the selector its weapons aim at; a vehicle without one falls
    // back to the first selector in its tree.
    if (const Weapons* weapons = vehicle.node()->getComponentInChildren<Weapons>(true))
        if (Radar::TargetSelector* selector = weapons->WeaponsTargetSelector()) return selector;
    return vehicle.node()->getComponentInChildren<Radar::TargetSelector>();
}

}  // namespace Halden::Skirmish
