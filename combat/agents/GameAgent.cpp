/*
 * Moves an agent between vehicles and keeps its input components pointed at the one it occupies.
 * EnterVehicle is the single path for entering, switching and leaving: it unlinks the old vehicle
 * completely, then links the new one. While inside, the agent has Kill attached to the vehicle's
 * onDestroyed; Kill raises onDied, and the listeners made in onCreate then detach the inputs.
 */
#include "combat/agents/GameAgent.h"

#include <vector>

#include "combat/Team.h"
#include "combat/Vehicle.h"
#include "combat/agents/VehicleInputLink.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void GameAgent::reset() {
    label = "Player";
}

void GameAgent::onCreate() {
    std::vector<engine::Component*> components;
    node()->getComponentsInChildren(components, true);
    vehicleInputs.clear();
    for (engine::Component* c : components) {
        // Kept as component references, so later uses cast back to VehicleInputLink; the cast
        // yields null for an input that is gone, and it is skipped.
        if (dynamic_cast<VehicleInputLink*>(c)) vehicleInputs.emplace_back(c);
    }
    // One listener per input: dying detaches each of them.
    for (const auto& input : vehicleInputs) {
        onDied.connect(
            [input] {
                if (auto* link = dynamic_cast<VehicleInputLink*>(input.get())) link->SetVehicle(nullptr);
            },
            id());
    }
}

void GameAgent::onStart() {
    if (!vehicle && startingVehicle) EnterVehicle(startingVehicle.get());
}

void GameAgent::setInputsVehicle(Skirmish::Vehicle* v) {
    for (const auto& input : vehicleInputs) {
        if (auto* link = dynamic_cast<VehicleInputLink*>(input.get())) link->SetVehicle(v);
    }
}

bool GameAgent::anyInputInitialized() const {
    for (const auto& input : vehicleInputs) {
        auto* link = dynamic_cast<VehicleInputLink*>(input.get());
        if (link && link->InputInitialized()) return true;
    }
    return false;
}

void GameAgent::EnterVehicle(Skirmish::Vehicle* newVehicle) {
    // Tests the flag, not the reference: if the old vehicle no longer exists, the inputs are still
    // detached and onExitedVehicle is raised with null.
    if (isInVehicle) {
        Skirmish::Vehicle* old = vehicle.get();
        setInputsVehicle(nullptr);
        if (old) {
            // At this point vehicle and isInVehicle still describe the old vehicle, and exit
            // listeners see them so.
            old->OnExited(this);
            old->onDestroyed.remove(this, &GameAgent::Kill);
        }
        onExitedVehicle.invoke(old);
    }
    vehicle = engine::Ref<Skirmish::Vehicle>(newVehicle);
    isInVehicle = newVehicle != nullptr;
    if (newVehicle) {
        // The agent's own fields are already updated, so onEntered listeners see it inside. The
        // inputs follow last, after the managers have been activated.
        newVehicle->OnEntered(this);
        newVehicle->onDestroyed.add(this, &GameAgent::Kill);
        setInputsVehicle(newVehicle);
        if (!anyInputInitialized()) {
            engine::log::warn("{}", "No compatible input scripts found for the " +
                                        newVehicle->node()->name() + " vehicle in the " + node()->name() +
                                        " Game Agent's hierarchy. Please add one or more to control vehicle "
                                        "functionality.");
        }
    }
    // Also raised with null on leaving, so listeners must accept a null vehicle.
    onEnteredVehicle.invoke(newVehicle);
}

void GameAgent::Kill() {
    // Set first so that onDied listeners already see the agent as dead.
    isDead = true;
    onDied.invoke();
}

void GameAgent::Revive() {
    // Leaving comes first, so exit listeners still see isDead as true. The inputs get a vehicle
    // again at the next EnterVehicle.
    EnterVehicle(nullptr);
    isDead = false;
    onRevived.invoke();
}

void GameAgent::describe(engine::Schema<GameAgent>& s) {
    s.field("label", &GameAgent::label);
    s.field("isPlayer", &GameAgent::isPlayer);
    s.field("team", &GameAgent::team);
    s.field("startingVehicle", &GameAgent::startingVehicle);
    s.field("isInVehicle", &GameAgent::isInVehicle);
    s.field("isDead", &GameAgent::isDead);
    s.event("onEnteredVehicle", &GameAgent::onEnteredVehicle);
    s.event("onExitedVehicle", &GameAgent::onExitedVehicle);
    s.event("onDied", &GameAgent::onDied);
    s.event("onRevived", &GameAgent::onRevived);
    s.operation("ExitAllVehicles", &GameAgent::ExitAllVehicles);
    s.operation("Kill", &GameAgent::Kill);
    s.operation("Revive", &GameAgent::Revive);
}

}  // namespace Halden::Skirmish
