/*
 * Keeps a camera's target and its target vehicle in step. SetVehicle only looks up the vehicle's
 * CameraTarget; SetCameraTarget does the switch, so setting either one moves the onDestroyed
 * subscription and raises onTargetVehicleChanged. The camera is subscribed to at most the vehicle
 * held in targetVehicle.
 */
#include "camera/vehicle/VehicleCamera.h"

#include "camera/CameraTarget.h"
#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

Vehicle* VehicleCamera::TargetVehicle() const {
    return targetVehicle.get();
}

void VehicleCamera::onStart() {
    CameraEntity::onStart();
    if (startingTargetVehicle) SetVehicle(startingTargetVehicle.get());
}

void VehicleCamera::unsubscribe() {
    if (targetVehicle) targetVehicle->onDestroyed.remove(this, &VehicleCamera::OnTargetVehicleDestroyed);
}

void VehicleCamera::SetCameraTarget(CameraSystem::CameraTarget* target) {
    // Must come before targetVehicle is replaced, because unsubscribe finds the old vehicle
    // through it; otherwise that vehicle would go on calling this camera.
    unsubscribe();
    CameraEntity::SetCameraTarget(target);
    Vehicle* vehicle = target ? target->node()->getComponent<Vehicle>() : nullptr;
    targetVehicle = engine::Ref<Vehicle>(vehicle);
    if (vehicle) vehicle->onDestroyed.add(this, &VehicleCamera::OnTargetVehicleDestroyed);
    onTargetVehicleChanged.invoke(vehicle);
}

void VehicleCamera::SetVehicle(Vehicle* vehicle) {
    // Repeating the current vehicle does nothing, but null always goes through and clears the
    // target. A vehicle without a CameraTarget also ends as no target.
    if (vehicle == targetVehicle.get() && vehicle) return;
    SetCameraTarget(vehicle ? vehicle->node()->getComponent<CameraSystem::CameraTarget>() : nullptr);
}

void VehicleCamera::OnTargetVehicleDestroyed() {
    // Detaching the rig keeps it from sharing the fate of whatever it was parented to.
    if (node()->parent()) node()->setParent(nullptr, true);
}

void VehicleCamera::onDestroy() {
    unsubscribe();
}

void VehicleCamera::describe(engine::Schema<VehicleCamera>& s) {
    s.base<CameraSystem::CameraEntity>()
        .field("startingTargetVehicle", &VehicleCamera::startingTargetVehicle)
        .field("targetVehicle", &VehicleCamera::targetVehicle)
        .event("onTargetVehicleChanged", &VehicleCamera::onTargetVehicleChanged);
}

}  // namespace Halden::Skirmish
