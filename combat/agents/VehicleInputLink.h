#pragma once

namespace Halden::Skirmish {

class Vehicle;

/// What a pilot needs of the input components in its subtree: handing them the vehicle it
/// occupies (none when it leaves or dies) and asking whether one of them took control.
class VehicleInputLink {
public:
    virtual ~VehicleInputLink() = default;
    virtual void SetVehicle(Vehicle* vehicle) = 0;
    virtual bool InputInitialized() const = 0;
};

}  // namespace Halden::Skirmish
