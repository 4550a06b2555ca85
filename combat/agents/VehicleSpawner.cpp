/*
 * Creates one vehicle, either from a fixed template or from the player's stored choice, then seats
 * an occupant and announces the result. The loadout path reads a vehicle index from the store,
 * copies that catalogue entry and replaces its default modules with the stored ones. Modules go on
 * before the occupant enters, and the occupant enters before onVehicleSpawned fires, so listeners
 * receive a finished vehicle. Paths that cannot produce a vehicle return null rather than throw.
 */
#include "combat/agents/VehicleSpawner.h"

#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "combat/Vehicle.h"
#include "combat/agents/GameAgent.h"
#include "combat/agents/PlayerItemManager.h"
#include "combat/agents/VehicleLoadout.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"

namespace Halden::Skirmish {

namespace {

Vehicle* vehicleOf(engine::Node* n) {
    return n ? n->getComponent<Vehicle>() : nullptr;
}

}  // namespace

void VehicleSpawner::onStart() {
    if (spawnAtStart) Spawn();
}

engine::Node* VehicleSpawner::spawnPoint() const {
    return vehicleSpawnPoint ? vehicleSpawnPoint.get() : node();
}

// The event fires even when nothing was made, so listeners must accept a null vehicle. The
// occupant step is skipped in that case.
Vehicle* VehicleSpawner::Spawn() {
    const engine::Node* at = spawnPoint();
    Vehicle* made = nullptr;
    if (vehicleSpawnType == VehicleSpawnType::Template) {
        if (vehicleTemplate)
            made = vehicleOf(engine::instantiate(vehicleTemplate, at->position(), at->rotation()));
    } else {
        made = spawnFromLoadout();
    }
    if (made) addOccupant(*made);
    onVehicleSpawned.invoke(made);
    return made;
}

// Looked up on each call instead of being cached; null when the component has no runtime or the
// runtime offers no store.
engine::Store* VehicleSpawner::playerStore() const {
    return runtime() ? runtime()->ambient<engine::Store>() : nullptr;
}

Vehicle* VehicleSpawner::spawnFromLoadout() {
    if (!itemManager) return nullptr;
    const auto& catalogue = itemManager->vehicles;
    engine::Store* store = playerStore();
    // A missing store and a missing key both give -1, which means no choice was made and selects
    // the first catalogue vehicle.
    int index = store ? store->getInt(loadout::kSelectedVehicleIndexKey, -1) : -1;
    if (index == -1) {
        if (catalogue.empty()) return nullptr;
        index = 0;
    }
    // With three vehicles the valid indices are 0 to 2; a stored 3 or -2 is logged and spawns
    // nothing instead of falling back to vehicle 0.
    if (index < 0 || index >= static_cast<int>(catalogue.size())) {
        engine::log::warn("VehicleSpawner on {}: stored {} {} is outside the catalogue of {} vehicles",
                          node()->path(), loadout::kSelectedVehicleIndexKey, index, catalogue.size());
        return nullptr;
    }
    const engine::Node* at = spawnPoint();
    engine::Node* copy =
        engine::instantiate(catalogue[static_cast<std::size_t>(index)], at->position(), at->rotation());
    Vehicle* made = vehicleOf(copy);
    if (!made) return nullptr;
    // Only vehicles from the loadout path are renamed; the template path leaves the name alone.
    copy->setName(vehicleName);
    mountStoredModules(*made, index);
    return made;
}

// Requires itemManager to be set, which spawnFromLoadout has checked. The vehicle index selects
// the store key, so each catalogue vehicle has its own module list.
void VehicleSpawner::mountStoredModules(Vehicle& made, int vehicleIndex) {
    engine::Store* store = playerStore();
    const std::string key = loadout::moduleLoadoutKey(vehicleIndex);
    const std::string stored = store ? store->getString(key, "") : std::string();
    std::vector<std::string> problems;
    const auto& modules = itemManager->moduleTemplates;
    // With three catalogue modules, "3 -1 0" parses to -1, -1, 0 and reports the first entry,
    // since 3 is out of range. The first two mounts then end up empty and the third gets module 0.
    const std::vector<int> entries =
        loadout::parseModuleLoadout(stored, static_cast<int>(modules.size()), &problems);
    for (const std::string& p : problems) {
        engine::log::warn(
            "VehicleSpawner on {}: stored {} {} is not a module of the catalogue; the mount stays empty",
            node()->path(), key, p);
    }
    const auto& mounts = made.ModuleMounts();
    // One real module is enough to make the stored list replace the defaults on all mounts; a list
    // holding nothing but -1 leaves them untouched.
    bool anyModule = false;
    for (int e : entries)
        anyModule = anyModule || e != -1;
    if (!anyModule) return;  // nothing stored: the mounts keep the defaults the copy loaded
    // The stored loadout is the whole fit: a mount it leaves at -1 stays empty rather than
    // keeping the template's default modules.
    for (const auto& m : mounts) {
        if (m) m->RemoveDefaultModules();
    }
    // Entries and mounts pair up by position. Surplus entries are ignored, and mounts past the end
    // of the list stay empty because their defaults are already gone. A null mount still uses up
    // its entry, which keeps later pairs aligned.
    for (std::size_t k = 0; k < entries.size() && k < mounts.size(); ++k) {
        const int e = entries[k];
        if (e == -1 || !mounts[k]) continue;
        // The cast is valid because parsing limits entries to below the module count and -1 was
        // skipped above.
        const engine::TemplateRef& tmpl = modules[static_cast<std::size_t>(e)];
        engine::Node* moduleNode =
            engine::instantiate(tmpl, mounts[k]->node()->position(), mounts[k]->node()->rotation());
        Module* module = moduleNode ? moduleNode->getComponent<Module>() : nullptr;
        if (module) mounts[k]->AddMountableModule(module, tmpl, true);
    }
}

void VehicleSpawner::addOccupant(Vehicle& made) {
    GameAgent* occupant = nullptr;
    if (spawnOccupantFromTemplate) {
        if (startingOccupantTemplate) {
            // The copy starts at the origin with no rotation; EnterVehicle then ties it to the
            // vehicle.
            engine::Node* n =
                engine::instantiate(startingOccupantTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            occupant = n ? n->getComponent<GameAgent>() : nullptr;
        }
    } else {
        occupant = startingOccupant.get();
    }
    // Having no occupant is allowed: the vehicle is still returned and announced, just empty.
    if (!occupant) return;
    // A pilot that died with its last vehicle comes back alive in the new one.
    if (occupant->IsDead()) occupant->Revive();
    occupant->EnterVehicle(&made);
}

// Exposes the settings and the spawn event; the string names are what the schema knows them by.
void VehicleSpawner::describe(engine::Schema<VehicleSpawner>& s) {
    s.field("spawnAtStart", &VehicleSpawner::spawnAtStart);
    s.field("vehicleSpawnType", &VehicleSpawner::vehicleSpawnType);
    s.field("vehicleSpawnPoint", &VehicleSpawner::vehicleSpawnPoint);
    s.field("vehicleName", &VehicleSpawner::vehicleName);
    s.field("itemManager", &VehicleSpawner::itemManager);
    s.field("vehicleTemplate", &VehicleSpawner::vehicleTemplate);
    s.field("spawnOccupantFromTemplate", &VehicleSpawner::spawnOccupantFromTemplate);
    s.field("startingOccupant", &VehicleSpawner::startingOccupant);
    s.field("startingOccupantTemplate", &VehicleSpawner::startingOccupantTemplate);
    s.event("onVehicleSpawned", &VehicleSpawner::onVehicleSpawned);
}

}  // namespace Halden::Skirmish
