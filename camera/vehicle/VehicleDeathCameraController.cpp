/*
 * Waits for the followed vehicle to be destroyed and then orbits the place where it stood. The
 * camera entity's target changes feed OnCameraTargetChanged, which passes the target's Vehicle, or
 * null, to track. That method keeps a single onDestroyed subscription, whose handler starts the
 * orbit.
 */
#include "camera/vehicle/VehicleDeathCameraController.h"

#include "camera/CameraEntity.h"
#include "camera/CameraTarget.h"
#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void VehicleDeathCameraController::onCreate() {
    if (!m_CameraEntity) return;
    m_CameraEntity->onCameraTargetChanged.add(this, &VehicleDeathCameraController::OnCameraTargetChanged);
    // Called by hand because a target set before the subscription raised no event that this object
    // could hear.
    OnCameraTargetChanged(m_CameraEntity->GetCameraTarget());
}

void VehicleDeathCameraController::onDestroy() {
    // Drops the vehicle subscription first, whether or not a camera entity is set, so no handler
    // outlives this object.
    track(nullptr);
    if (m_CameraEntity)
        m_CameraEntity->onCameraTargetChanged.remove(this,
                                                     &VehicleDeathCameraController::OnCameraTargetChanged);
}

void VehicleDeathCameraController::track(Vehicle* vehicle) {
    // The old vehicle is released before the reference is overwritten, as it can be reached only
    // through that reference.
    if (targetVehicle)
        targetVehicle->onDestroyed.remove(this, &VehicleDeathCameraController::OnVehicleDestroyed);
    targetVehicle = engine::Ref<Vehicle>(vehicle);
    if (vehicle) vehicle->onDestroyed.add(this, &VehicleDeathCameraController::OnVehicleDestroyed);
}

void VehicleDeathCameraController::OnCameraTargetChanged(CameraSystem::CameraTarget* target) {
    track(target ? target->node()->getComponent<Vehicle>() : nullptr);
}

void VehicleDeathCameraController::OnVehicleDestroyed() {
    if (targetVehicle) Orbit(targetVehicle->node()->position());
}

void VehicleDeathCameraController::describe(engine::Schema<VehicleDeathCameraController>& s) {
    s.base<CameraSystem::CameraOrbiter>().field("targetVehicle",
                                                &VehicleDeathCameraController::targetVehicle);
}

}  // namespace Halden::Skirmish
