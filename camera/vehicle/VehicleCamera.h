#pragma once

#include "camera/CameraEntity.h"

namespace Halden::Skirmish {

class Vehicle;

/// A camera entity that follows a vehicle: its target is the vehicle's camera target, and when
/// the vehicle is destroyed the rig is let go where it is.
class VehicleCamera : public CameraSystem::CameraEntity {
public:
    engine::Ref<Vehicle> startingTargetVehicle;
    engine::Ref<Vehicle> targetVehicle;
    engine::Event<Vehicle*> onTargetVehicleChanged;

    Vehicle* TargetVehicle() const;

    void onStart() override;
    void SetCameraTarget(CameraSystem::CameraTarget* target) override;
    /// Follows `vehicle` (none: no target).
    virtual void SetVehicle(Vehicle* vehicle);
    void onDestroy() override;

    static void describe(engine::Schema<VehicleCamera>& s);

private:
    void OnTargetVehicleDestroyed();
    void unsubscribe();
};

}  // namespace Halden::Skirmish
