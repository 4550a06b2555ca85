/*
 * Decides whether this controller may drive a target: the target's own node must carry a Vehicle,
 * and with the class filter on, that vehicle's class must be listed.
 */
#include "camera/vehicle/VehicleCameraController.h"

#include <algorithm>

#include "camera/CameraTarget.h"
#include "combat/Vehicle.h"
#include "combat/VehicleClass.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

bool VehicleCameraController::Initialize(CameraSystem::CameraTarget* target) {
    if (!target) return false;
    Vehicle* vehicle = target->node()->getComponent<Vehicle>();
    if (!vehicle) return false;
    if (!specifyCompatibleVehicleClasses) return true;
    // Classes are matched by pointer, so an equal-looking but separate class object does not
    // count. With the filter on, an empty list rejects every vehicle.
    return std::find(compatibleVehicleClasses.begin(), compatibleVehicleClasses.end(),
                     vehicle->VehicleClass()) != compatibleVehicleClasses.end();
}

void VehicleCameraController::describe(engine::Schema<VehicleCameraController>& s) {
    s.base<CameraSystem::CameraController>()
        .field("specifyCompatibleVehicleClasses", &VehicleCameraController::specifyCompatibleVehicleClasses)
        .field("compatibleVehicleClasses", &VehicleCameraController::compatibleVehicleClasses);
}

}  // namespace Halden::Skirmish
