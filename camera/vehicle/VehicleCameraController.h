#pragma once

#include <vector>

#include "camera/CameraController.h"

namespace Halden::Skirmish {

class VehicleClass;

/// A camera controller that drives only targets carrying a Vehicle, optionally of listed classes.
class VehicleCameraController : public CameraSystem::CameraController {
public:
    bool specifyCompatibleVehicleClasses = false;
    std::vector<VehicleClass*> compatibleVehicleClasses;

    bool Initialize(CameraSystem::CameraTarget* target) override;

    static void describe(engine::Schema<VehicleCameraController>& s);
};

}  // namespace Halden::Skirmish
