#pragma once

#include "camera/effects/RumbleManager.h"

namespace Halden::Skirmish {
class Vehicle;
}

namespace Halden::Effects {

/// The rumble manager of a fight: distances are measured from the player's vehicle.
class SKMRumbleManager : public RumbleManager {
public:
    /// The listener becomes the vehicle's object; none clears it.
    void SetPlayerVehicle(Skirmish::Vehicle* vehicle);

    static void describe(engine::Schema<SKMRumbleManager>& s);
};

}  // namespace Halden::Effects
