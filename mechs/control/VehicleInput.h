#pragma once

#include <vector>

#include "combat/agents/VehicleInputLink.h"
#include "engine/core/Ref.h"
#include "mechs/control/GeneralInput.h"

namespace Halden::Skirmish {

class Vehicle;
class VehicleClass;

/// An input bound to one vehicle: it finds the parts it drives on the vehicle given at start
/// or handed over by the pilot that enters it, and stays inactive until that succeeds.
class VehicleInput : public GeneralInput, public VehicleInputLink {
public:
    engine::Ref<Vehicle> startingVehicle;
    bool specifyCompatibleVehicleClasses = false;
    std::vector<VehicleClass*> compatibleVehicleClasses;

    /// The vehicle bound last (none after unbinding).
    Vehicle* BoundVehicle() const;

    /// Binds to the starting vehicle when there is one.
    void onStart() override;
    /// Binds to `vehicle`, or unbinds with none.
    void SetVehicle(Vehicle* vehicle) override;
    bool InputInitialized() const override { return initialized; }
    /// Checks the vehicle class; derived inputs then find their parts.
    virtual bool Initialize(Vehicle* vehicle);

    static void describe(engine::Schema<VehicleInput>& s);

protected:
    engine::Ref<Vehicle> vehicle_;
};

}  // namespace Halden::Skirmish
