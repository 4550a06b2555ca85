/*
 * Connects two subscriptions, one to the camera's target and one to that target's vehicle, to the
 * inherited orbit.
 */
#pragma once

#include "camera/CameraOrbiter.h"

namespace Halden::CameraSystem {
class CameraTarget;
}

namespace Halden::Skirmish {

class Vehicle;

/// Orbits the followed vehicle once it is destroyed.
class VehicleDeathCameraController : public CameraSystem::CameraOrbiter {
public:
    // Set through track, which moves the onDestroyed subscription along with it; assigning it
    // directly would separate the two.
    engine::Ref<Vehicle> targetVehicle;

    void onCreate() override;
    void onDestroy() override;
    void OnCameraTargetChanged(CameraSystem::CameraTarget* target);

    static void describe(engine::Schema<VehicleDeathCameraController>& s);

private:
    void OnVehicleDestroyed();
    void track(Vehicle* vehicle);
};

}  // namespace Halden::Skirmish
