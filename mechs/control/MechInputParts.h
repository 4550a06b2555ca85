#pragma once
// What the player's mech inputs find on a vehicle and how they let go of it.

namespace engine {
class Node;
}

namespace Halden::Skirmish {

class Vehicle;
class MechController;
class RigidbodyCharacterController;

/// The vehicle's mech controller, on the vehicle's object or below it (inactive ones included).
MechController* FindMechController(const Vehicle& vehicle);

/// The object whose axes the stick moves in: the horizontal pivot of the mech's aiming gimbal,
/// or the mech itself when it has none.
const engine::Node& TorsoReference(const MechController& mech);

/// Zeroes the motor's movement and turn inputs (and a mech's look), so nothing keeps moving
/// once the player's input stops.
void ReleaseMech(RigidbodyCharacterController& motor);

/// Whether this is a web-browser build (where the pointer reports much smaller movements).
constexpr bool RunningInBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

}  // namespace Halden::Skirmish
