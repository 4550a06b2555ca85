#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Vehicle;

/// Hands the player's vehicle to the scene's camera and rumble when it starts: the vehicle
/// camera follows it and the rumble manager measures distances from it. Sits on the player's
/// controls inside the robot, so only the robot that is fielded takes the camera.
class PlayerVehicleLink : public engine::Component {
public:
    engine::Ref<Vehicle> vehicle;
    engine::Event<Vehicle*> onPlayerVehicle;

    void onStart() override;

    static void describe(engine::Schema<PlayerVehicleLink>& s);
};

}  // namespace Halden::Skirmish
