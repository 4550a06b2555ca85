/*
 * Keeps a vehicle's mounts, managers and occupants in step. When the vehicle becomes ready it
 * gathers managers and mounts from its subtree; later mount changes are passed on to each live
 * manager. Occupants coming and going switch the managers on and off, while destruction and
 * restoring only flip a flag and raise an event.
 */
#include "combat/Vehicle.h"

#include <algorithm>

#include "combat/ModuleManager.h"
#include "combat/ModuleMount.h"
#include "combat/VehicleClass.h"
#include "combat/agents/GameAgent.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

// Outside a populated scene the result is a shared buffer that the next such call rewrites, so
// don't hold the reference across calls. That path also sets the root on every mount it finds.
const std::vector<engine::Ref<ModuleMount>>& Vehicle::ModuleMounts() {
    const engine::Scene* scene = node()->scene();
    if (scene && scene->rootCount() > 0) return moduleMounts;
    discoverMounts(discovered_);
    return discovered_;
}

void Vehicle::reset() {
    label = "Vehicle";
}

void Vehicle::onReady() {
    cachedObject = engine::Ref<engine::Node>(node());
    cachedRigidbody = engine::Ref<engine::Rigidbody>(node()->getComponent<engine::Rigidbody>());
    std::vector<ModuleManager*> managers;
    node()->getComponentsInChildren(managers);
    moduleManagers.assign(managers.begin(), managers.end());
    // Rebuilds the list from the subtree, so a mount added earlier from outside it is dropped.
    // Managers are not notified of the mounts found here.
    discoverMounts(moduleMounts);
}

void Vehicle::discoverMounts(std::vector<engine::Ref<ModuleMount>>& out) {
    std::vector<ModuleMount*> mounts;
    node()->getComponentsInChildren(mounts);
    out.clear();
    for (ModuleMount* m : mounts) {
        m->SetRootTransform(node());
        insertSorted(out, m);
    }
}

// Inserting index 1 into 0, 1, 3 gives at = 1, so the newcomer lands before the existing 1. Mounts
// with equal indexes therefore end up in the reverse of their discovery order. Entries whose mount
// is gone are skipped in the comparison.
void Vehicle::insertSorted(std::vector<engine::Ref<ModuleMount>>& list, ModuleMount* mount) {
    // Right after the last mount with a smaller index: equal indexes put the newcomer first.
    std::size_t at = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->SortingIndex() < mount->SortingIndex()) at = i + 1;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), engine::Ref<ModuleMount>(mount));
}

// There is no duplicate check: adding a mount twice lists it twice. The root is set first, so
// managers receive a mount that already has it.
void Vehicle::AddModuleMount(ModuleMount* moduleMount) {
    if (!moduleMount) return;
    moduleMount->SetRootTransform(node());
    insertSorted(moduleMounts, moduleMount);
    for (const auto& m : moduleManagers) {
        if (m) m->OnModuleMountAdded(moduleMount);
    }
}

void Vehicle::RemoveModuleMount(ModuleMount* moduleMount) {
    const auto it =
        std::find(moduleMounts.begin(), moduleMounts.end(), engine::Ref<ModuleMount>(moduleMount));
    if (!moduleMount || it == moduleMounts.end()) return;
    // Erased before the managers are told, so the cached list no longer holds this entry when they
    // react.
    moduleMounts.erase(it);
    for (const auto& m : moduleManagers) {
        if (m) m->OnModuleMountRemoved(moduleMount);
    }
}

void Vehicle::OnEntered(GameAgent* newOccupant) {
    const engine::Ref<GameAgent> agent(newOccupant);
    if (std::find(occupants.begin(), occupants.end(), agent) != occupants.end()) return;
    occupants.push_back(agent);
    // Runs for every new occupant, not just the first, and before onEntered, so listeners find the
    // managers already activated.
    for (const auto& m : moduleManagers) {
        if (m) m->ActivateModuleManager();
    }
    onEntered.invoke(newOccupant);
}

void Vehicle::OnExited(GameAgent* exitingOccupant) {
    const auto it = std::find(occupants.begin(), occupants.end(), engine::Ref<GameAgent>(exitingOccupant));
    if (it != occupants.end()) {
        occupants.erase(it);
        onExited.invoke(exitingOccupant);
    }
    // Checked after onExited, so an agent that enters from a listener keeps the managers active.
    // It also runs when the given agent was not inside: an empty vehicle has its managers
    // deactivated again.
    if (occupants.empty()) {
        for (const auto& m : moduleManagers) {
            if (m) m->DeactivateModuleManager();
        }
    }
}

void Vehicle::Destroy() {
    if (destroyed) return;
    // Set before the event, so listeners read the new state and a nested Destroy() does nothing.
    // Occupants are left in place.
    destroyed = true;
    onDestroyed.invoke();
}

void Vehicle::Restore() {
    if (!destroyed) return;
    destroyed = false;
    onRestored.invoke();
}

void Vehicle::describe(engine::Schema<Vehicle>& s) {
    s.field("label", &Vehicle::label)
        .field("vehicleClass", &Vehicle::vehicleClass)
        .field("occupants", &Vehicle::occupants)
        .field("cachedObject", &Vehicle::cachedObject)
        .field("cachedRigidbody", &Vehicle::cachedRigidbody)
        .field("moduleMounts", &Vehicle::moduleMounts)
        .field("moduleManagers", &Vehicle::moduleManagers)
        .field("destroyed", &Vehicle::destroyed)
        .event("onDestroyed", &Vehicle::onDestroyed)
        .event("onRestored", &Vehicle::onRestored)
        .event("onEntered", &Vehicle::onEntered)
        .event("onExited", &Vehicle::onExited)
        .operation("Destroy", &Vehicle::Destroy)
        .operation("Restore", &Vehicle::Restore);
}

}  // namespace Halden::Skirmish
