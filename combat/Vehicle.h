#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/scene/Rigidbody.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class GameAgent;
class ModuleManager;
class ModuleMount;
class VehicleClass;

using OnVehicleDestroyedEventHandler = engine::Event<>;
using OnVehicleRestoredEventHandler = engine::Event<>;
using OnVehicleEnteredEventHandler = engine::Event<GameAgent*>;
using OnVehicleExitedEventHandler = engine::Event<GameAgent*>;

/// The root component of anything that can be piloted (every mech is one). It knows its body,
/// its module mounts in sorting order and its module managers, the agents inside it, and whether
/// it is destroyed. Its managers are active exactly while it has at least one occupant.
class Vehicle : public engine::Component {
public:
    std::string label = "Vehicle";
    Skirmish::VehicleClass* vehicleClass = nullptr;
    /// Agents inside, in entry order.
    std::vector<engine::Ref<GameAgent>> occupants;
    /// The vehicle's own object, cached when it starts.
    engine::Ref<engine::Node> cachedObject;
    /// The physics body on the same object, cached when it starts (none without physics).
    engine::Ref<engine::Rigidbody> cachedRigidbody;
    /// Sorted by sortingIndex; among equal indexes the later inserted comes first.
    std::vector<engine::Ref<ModuleMount>> moduleMounts;
    std::vector<engine::Ref<ModuleManager>> moduleManagers;
    bool destroyed = false;
    OnVehicleDestroyedEventHandler onDestroyed;
    OnVehicleRestoredEventHandler onRestored;
    OnVehicleEnteredEventHandler onEntered;
    /// Same event class as onEntered.
    OnVehicleEnteredEventHandler onExited;

    virtual const std::string& Label() const { return label; }
    Skirmish::VehicleClass* VehicleClass() const { return vehicleClass; }
    const std::vector<engine::Ref<GameAgent>>& Occupants() const { return occupants; }
    engine::Node* CachedObject() const { return cachedObject.get(); }
    engine::Rigidbody* CachedRigidbody() const { return cachedRigidbody.get(); }
    /// The cached mounts when the vehicle is in a loaded scene; otherwise (a template not placed
    /// anywhere) the mounts of its subtree, discovered and sorted on every call.
    const std::vector<engine::Ref<ModuleMount>>& ModuleMounts();
    bool Destroyed() const { return destroyed; }

    /// label := "Vehicle".
    void reset() override;
    /// Ready (its tree exists, so an agent entering a fresh copy finds the managers): caches its
    /// object and body, collects the managers and the mounts of the active subtree (telling each
    /// mount the vehicle's root).
    void onReady() override;
    /// Gives the mount the vehicle's root, inserts it in sorting order and tells every manager.
    virtual void AddModuleMount(ModuleMount* moduleMount);
    /// Removes the mount and tells every manager; nothing when it is not one of the vehicle's.
    virtual void RemoveModuleMount(ModuleMount* moduleMount);
    /// A new occupant: appended, the managers activated, onEntered raised. Nothing for an agent
    /// already inside.
    virtual void OnEntered(GameAgent* newOccupant);
    /// Removes the occupant (raising onExited); with nobody left, deactivates the managers.
    virtual void OnExited(GameAgent* exitingOccupant);
    /// Marks the vehicle destroyed and raises onDestroyed, once.
    virtual void Destroy();
    /// Brings a destroyed vehicle back and raises onRestored.
    virtual void Restore();

    static void describe(engine::Schema<Vehicle>& s);

private:
    void discoverMounts(std::vector<engine::Ref<ModuleMount>>& out);
    static void insertSorted(std::vector<engine::Ref<ModuleMount>>& list, ModuleMount* mount);

    std::vector<engine::Ref<ModuleMount>> discovered_;
};

}  // namespace Halden::Skirmish
