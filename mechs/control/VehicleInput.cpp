/*
 * Binds an input to a vehicle and records whether that worked. Both onStart and SetVehicle lead to
 * the virtual Initialize, so a derived input's own search for parts runs on each binding, and its
 * result becomes the initialized flag.
 */
#include "mechs/control/VehicleInput.h"

#include <algorithm>
#include <string>

#include "combat/Vehicle.h"
#include "combat/VehicleClass.h"
#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Halden::Skirmish {

Vehicle* VehicleInput::BoundVehicle() const {
    return vehicle_.get();
}

void VehicleInput::onStart() {
    GeneralInput::onStart();
    if (startingVehicle) SetVehicle(startingVehicle.get());
}

void VehicleInput::SetVehicle(Vehicle* vehicle) {
    // Cleared first, so the input does not count as initialized during Initialize or after
    // unbinding with null.
    initialized = false;
    vehicle_ = engine::Ref<Vehicle>(vehicle);
    if (vehicle) initialized = Initialize(vehicle);
}

// With the restriction on, the vehicle's class must be one of the listed pointers, so an empty
// list refuses every vehicle. The warning appears only with debugInitialization set.
bool VehicleInput::Initialize(Vehicle* vehicle) {
    if (!specifyCompatibleVehicleClasses) return true;
    const auto& classes = compatibleVehicleClasses;
    if (vehicle && std::find(classes.begin(), classes.end(), vehicle->VehicleClass()) != classes.end())
        return true;
    if (debugInitialization) {
        const engine::TypeInfo* type = engine::TypeRegistry::instance().typeOf(*this);
        engine::log::warn("{} failed to initialize. Vehicle is not a compatible vehicle class.",
                          type ? type->name : std::string("VehicleInput"));
    }
    return false;
}

void VehicleInput::describe(engine::Schema<VehicleInput>& s) {
    s.base<GeneralInput>()
        .field("startingVehicle", &VehicleInput::startingVehicle)
        .field("specifyCompatibleVehicleClasses", &VehicleInput::specifyCompatibleVehicleClasses)
        .field("compatibleVehicleClasses", &VehicleInput::compatibleVehicleClasses);
}

}  // namespace Halden::Skirmish
