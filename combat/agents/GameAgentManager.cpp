/*
 * Tracks the scene's agents and relays events from the focused one, so listeners can subscribe
 * here once instead of following each change of focus. SetFocusedGameAgent moves the subscriptions
 * from the old agent to the new one, and the two handlers pass on what that agent reports.
 */
#include "combat/agents/GameAgentManager.h"

#include <algorithm>

#include "combat/Vehicle.h"
#include "combat/agents/GameAgent.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace Halden::Skirmish {

void GameAgentManager::onCreate() {
    if (!runtime()->singleIfAny<GameAgentManager>()) return;
    duplicate_ = true;
    node()->destroy();
}

void GameAgentManager::onEnable() {
    // The flag keeps a duplicate off the live list even if it is enabled after asking for its
    // node's destruction.
    if (!duplicate_) live_.join(*this);
}

void GameAgentManager::onDisable() {
    live_.leave();
}

void GameAgentManager::onStart() {
    GameAgent* starting = startingFocusedGameAgent.get();
    if (!starting) return;
    SetFocusedGameAgent(starting);
    // An agent already inside a vehicle raised its entry event before this manager subscribed, so
    // the vehicle is announced here by hand.
    if (starting->IsInVehicle()) onFocusedVehicleChanged.invoke(starting->Vehicle());
}

void GameAgentManager::Register(GameAgent* newAgent, bool focusThisAgent) {
    gameAgents.emplace_back(newAgent);
    if (focusThisAgent) SetFocusedGameAgent(newAgent);
}

// Focus is cleared while the agent is still listed. Only the first matching entry is erased, so an
// agent registered twice stays listed once.
void GameAgentManager::Unregister(GameAgent* gameAgent) {
    if (gameAgent && focusedGameAgent.get() == gameAgent) SetFocusedGameAgent(nullptr);
    const auto it = std::find(gameAgents.begin(), gameAgents.end(), engine::Ref<GameAgent>(gameAgent));
    if (it != gameAgents.end()) gameAgents.erase(it);
}

// Unsubscribing first means that focusing the same agent again leaves one subscription per event,
// though the change is still announced. Null clears the focus. The new agent's current vehicle is
// not announced here.
void GameAgentManager::SetFocusedGameAgent(GameAgent* newFocusedGameAgent) {
    if (GameAgent* old = focusedGameAgent.get()) {
        old->onEnteredVehicle.remove(this, &GameAgentManager::OnFocusedVehicleChanged);
        old->onDied.remove(this, &GameAgentManager::OnFocusedGameAgentDied);
    }
    focusedGameAgent = engine::Ref<GameAgent>(newFocusedGameAgent);
    if (newFocusedGameAgent) {
        newFocusedGameAgent->onEnteredVehicle.add(this, &GameAgentManager::OnFocusedVehicleChanged);
        newFocusedGameAgent->onDied.add(this, &GameAgentManager::OnFocusedGameAgentDied);
    }
    onFocusedGameAgentChanged.invoke(newFocusedGameAgent);
}

void GameAgentManager::OnFocusedVehicleChanged(Vehicle* vehicle) {
    onFocusedVehicleChanged.invoke(vehicle);
}

void GameAgentManager::OnFocusedGameAgentDied() {
    onFocusedGameAgentDied.invoke();
}

void GameAgentManager::describe(engine::Schema<GameAgentManager>& s) {
    s.field("startingFocusedGameAgent", &GameAgentManager::startingFocusedGameAgent);
    s.event("onFocusedGameAgentChanged", &GameAgentManager::onFocusedGameAgentChanged);
    s.event("onFocusedGameAgentDied", &GameAgentManager::onFocusedGameAgentDied);
    s.event("onFocusedVehicleChanged", &GameAgentManager::onFocusedVehicleChanged);
}

}  // namespace Halden::Skirmish
