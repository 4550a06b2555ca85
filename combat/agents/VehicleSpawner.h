#pragma once

#include <string>

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Store;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class GameAgent;
class PlayerItemManager;
class Vehicle;

enum class VehicleSpawnType { Loadout = 0, Template = 1 };

using OnVehicleSpawnedEventHandler = engine::Event<Vehicle*>;

/// Places one vehicle, from a template or from the stored loadout with its modules, and puts
/// an occupant in it.
class VehicleSpawner : public engine::Component {
public:
    bool spawnAtStart = true;
    VehicleSpawnType vehicleSpawnType = VehicleSpawnType::Loadout;
    /// Where the vehicle goes; the spawner's own node when unset.
    engine::Ref<engine::Node> vehicleSpawnPoint;
    std::string vehicleName = "PlayerVehicle";
    engine::Ref<PlayerItemManager> itemManager;
    engine::TemplateRef vehicleTemplate;
    bool spawnOccupantFromTemplate = false;
    /// The agent that enters; with spawnOccupantFromTemplate, the template it is copied from.
    engine::Ref<GameAgent> startingOccupant;
    engine::TemplateRef startingOccupantTemplate;
    OnVehicleSpawnedEventHandler onVehicleSpawned;

    void onStart() override;
    virtual Vehicle* Spawn();

    static void describe(engine::Schema<VehicleSpawner>& s);

private:
    engine::Node* spawnPoint() const;
    Vehicle* spawnFromLoadout();
    /// The player's saved data, through this component's runtime; nullptr when there is none.
    engine::Store* playerStore() const;
    void mountStoredModules(Vehicle& vehicle, int vehicleIndex);
    void addOccupant(Vehicle& vehicle);
};

}  // namespace Halden::Skirmish
