/*
 * Collects the radar parts of a vehicle's object tree at start and gives them the team of whoever
 * enters. Each entry, whether raised by the vehicle or replayed at start for agents already
 * seated, goes through one handler that sets the teams first and then raises the player or AI
 * event, so listeners find the teams already changed. Leaving only passes the event on: the last
 * occupant's team stays in place.
 */
#include "weapons/GameAgentVehicleSetupManager.h"

#include "combat/Team.h"
#include "combat/agents/GameAgent.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish {

void GameAgentVehicleSetupManager::reset() {
    vehicle = engine::Ref<Skirmish::Vehicle>(node()->getComponent<Skirmish::Vehicle>());
}

void GameAgentVehicleSetupManager::onStart() {
    std::vector<Radar::Trackable*> foundTrackables;
    node()->getComponentsInChildren(foundTrackables, true);
    trackables.assign(foundTrackables.begin(), foundTrackables.end());
    // Must be read before the seated occupants are taken on below, since that overwrites the team.
    // The first signature found speaks for them all; with none, the original team stays null.
    if (!foundTrackables.empty()) originalTeam = foundTrackables.front()->Team();
    rootTrackable = engine::Ref<Radar::Trackable>(node()->getComponent<Radar::Trackable>());
    std::vector<Radar::TargetSelector*> foundSelectors;
    node()->getComponentsInChildren(foundSelectors, true);
    targetSelectors.assign(foundSelectors.begin(), foundSelectors.end());
    if (!vehicle) return;
    vehicle->onEntered.add(this, &GameAgentVehicleSetupManager::OnVehicleEntered);
    vehicle->onExited.add(this, &GameAgentVehicleSetupManager::OnVehicleExited);
    // A spawner seats the pilot right after making the vehicle, before this start: take on
    // whoever is already inside, in the order they entered.
    // By index: a listener of the events raised here may seat or unseat someone.
    for (std::size_t i = 0; vehicle && i < vehicle->Occupants().size(); ++i) {
        // An empty slot is skipped because passing null on would put the original team back. With
        // two occupants of different teams, the second one's team is what remains.
        if (GameAgent* occupant = vehicle->Occupants()[i].get()) OnVehicleEntered(occupant);
    }
}

// Only a missing agent falls back to the original team; an agent without a team yields null.
Team* GameAgentVehicleSetupManager::teamFor(const GameAgent* gameAgent) const {
    return gameAgent ? gameAgent->Team() : originalTeam;
}

void GameAgentVehicleSetupManager::OnVehicleEntered(GameAgent* gameAgent) {
    UpdateTrackables(gameAgent);
    UpdateTargetSelectors(gameAgent);
    // A null agent has still reset the signatures to the original team by now, but raises neither
    // event.
    if (!gameAgent) return;
    if (gameAgent->IsPlayer()) {
        onPlayerEnteredVehicle.invoke(gameAgent);
    } else {
        onAIEnteredVehicle.invoke(gameAgent);
    }
}

void GameAgentVehicleSetupManager::UpdateTrackables(GameAgent* gameAgent) {
    Team* team = teamFor(gameAgent);
    for (const auto& t : trackables) {
        if (t) t->SetTeam(team);
    }
    // Without an agent the label keeps its last text, although the team above has changed.
    if (!overrideRootTrackableLabel || !rootTrackable || !gameAgent) return;
    const auto it = rootTrackable->variablesDictionary.find(labelKey);
    if (it == rootTrackable->variablesDictionary.end() || !it->second) return;
    if (it->second->isLinkedVariable) return;
    it->second->stringValue = gameAgent->Label();
}

void GameAgentVehicleSetupManager::UpdateTargetSelectors(GameAgent* gameAgent) {
    Team* team = teamFor(gameAgent);
    // Unlike the signatures, which accept a null team, the selectors keep their previous list when
    // there is no team to ask for its hostile ones.
    if (!team) return;
    for (const auto& s : targetSelectors) {
        if (s) s->ShareSelectableTeams(&team->HostileTeams());
    }
}

void GameAgentVehicleSetupManager::OnVehicleExited(GameAgent*) {
    onVehicleExited.invoke();
}

void GameAgentVehicleSetupManager::describe(engine::Schema<GameAgentVehicleSetupManager>& s) {
    s.field("vehicle", &GameAgentVehicleSetupManager::vehicle);
    s.event("onPlayerEnteredVehicle", &GameAgentVehicleSetupManager::onPlayerEnteredVehicle);
    s.event("onAIEnteredVehicle", &GameAgentVehicleSetupManager::onAIEnteredVehicle);
    s.event("onVehicleExited", &GameAgentVehicleSetupManager::onVehicleExited);
    s.field("overrideRootTrackableLabel", &GameAgentVehicleSetupManager::overrideRootTrackableLabel);
    s.field("labelKey", &GameAgentVehicleSetupManager::labelKey);
}

}  // namespace Halden::Skirmish
