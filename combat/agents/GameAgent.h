#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Team;
class Vehicle;
class VehicleInputLink;

using OnGameAgentEnteredVehicleEventHandler = engine::Event<Vehicle*>;
using OnGameAgentExitedVehicleEventHandler = engine::Event<Vehicle*>;
using OnGameAgentDiedEventHandler = engine::Event<>;
using OnGameAgentRevivedEventHandler = engine::Event<>;

/// The pilot of a vehicle, player or AI. It enters and leaves vehicles, hands the vehicle it
/// occupies to the input components of its subtree, and dies when that vehicle is destroyed.
class GameAgent : public engine::Component {
public:
    std::string label = "Player";
    bool isPlayer = true;
    Skirmish::Team* team = nullptr;
    engine::Ref<Skirmish::Vehicle> startingVehicle;
    engine::Ref<Skirmish::Vehicle> vehicle;
    bool isInVehicle = false;
    bool isDead = false;
    /// The input components of the subtree, collected when the agent is created.
    std::vector<engine::Ref<engine::Component>> vehicleInputs;
    OnGameAgentEnteredVehicleEventHandler onEnteredVehicle;
    OnGameAgentExitedVehicleEventHandler onExitedVehicle;
    OnGameAgentDiedEventHandler onDied;
    OnGameAgentRevivedEventHandler onRevived;

    virtual const std::string& Label() const { return label; }
    bool IsPlayer() const { return isPlayer; }
    Skirmish::Team* Team() const { return team; }
    Skirmish::Vehicle* Vehicle() const { return vehicle.get(); }
    bool IsInVehicle() const { return isInVehicle; }
    bool IsDead() const { return isDead; }
    const std::vector<engine::Ref<engine::Component>>& VehicleInputs() const { return vehicleInputs; }

    /// label := "Player".
    void reset() override;
    /// Collects the vehicle inputs of the subtree; each is detached when the agent dies.
    void onCreate() override;
    /// Enters the starting vehicle when the agent is in none.
    void onStart() override;
    /// Leaves the current vehicle (if any) and enters `newVehicle` (none: stays outside).
    virtual void EnterVehicle(Skirmish::Vehicle* newVehicle);
    void ExitAllVehicles() { EnterVehicle(nullptr); }
    /// Dead, inputs detached; the agent stays the vehicle's occupant.
    virtual void Kill();
    /// Leaves the vehicle, then alive again.
    virtual void Revive();

    static void describe(engine::Schema<GameAgent>& s);

private:
    void setInputsVehicle(Skirmish::Vehicle* v);
    bool anyInputInitialized() const;
};

}  // namespace Halden::Skirmish
