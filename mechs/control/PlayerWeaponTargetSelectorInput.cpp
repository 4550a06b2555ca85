/*
 * Turns four key controls into calls on the target selector found on the bound vehicle. Initialize
 * stores the selector, and InputUpdate reads the controls and does nothing while there is none.
 * Choosing a target is left to the selector; no target is kept here.
 */
#include "mechs/control/PlayerWeaponTargetSelectorInput.h"

#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/TargetSelector.h"

namespace Halden::Skirmish {

Radar::TargetSelector* PlayerWeaponTargetSelectorInput::WeaponsTargetSelector(const Vehicle& vehicle) {
    // The vehicle's own target selector is the one its weapons aim with.
    return vehicle.node()->getComponentInChildren<Radar::TargetSelector>(true);
}

// The vehicle must not be null, since it is dereferenced once the base check has passed. Binding
// fails when no selector is found.
bool PlayerWeaponTargetSelectorInput::Initialize(Vehicle* vehicle) {
    if (!VehicleInput::Initialize(vehicle)) return false;
    weaponTargetSelector = engine::Ref<Radar::TargetSelector>(WeaponsTargetSelector(*vehicle));
    return static_cast<bool>(weaponTargetSelector);
}

void PlayerWeaponTargetSelectorInput::InputUpdate() {
    Radar::TargetSelector* selector = weaponTargetSelector.get();
    if (!selector) return;
    // The checks are independent: with several controls down in one update each call is made in
    // turn, front last.
    if (nextTargetInput.Down()) selector->Cycle(true);
    if (previousTargetInput.Down()) selector->Cycle(false);
    if (nearestTargetInput.Down()) selector->SelectNearest();
    if (frontTargetInput.Down()) selector->SelectFront();
}

void PlayerWeaponTargetSelectorInput::describe(engine::Schema<PlayerWeaponTargetSelectorInput>& s) {
    using C = PlayerWeaponTargetSelectorInput;
    s.base<VehicleInput>()
        .field("nextTargetInput", &C::nextTargetInput)
        .field("previousTargetInput", &C::previousTargetInput)
        .field("nearestTargetInput", &C::nearestTargetInput)
        .field("frontTargetInput", &C::frontTargetInput)
        .field("weaponTargetSelector", &C::weaponTargetSelector);
}

}  // namespace Halden::Skirmish
