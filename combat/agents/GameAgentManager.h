#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class GameAgent;
class Vehicle;

using OnFocusedGameAgentChangedEventHandler = engine::Event<GameAgent*>;
using OnFocusedGameAgentDiedEventHandler = engine::Event<>;
using OnFocusedVehicleChangedEventHandler = engine::Event<Vehicle*>;

/// The scene's list of agents and the focused one, whose vehicle the camera and HUD follow.
class GameAgentManager : public engine::Component {
public:
    static inline GameAgentManager* Instance = nullptr;

    engine::Ref<GameAgent> startingFocusedGameAgent;
    OnFocusedGameAgentChangedEventHandler onFocusedGameAgentChanged;
    OnFocusedGameAgentDiedEventHandler onFocusedGameAgentDied;
    OnFocusedVehicleChangedEventHandler onFocusedVehicleChanged;
    std::vector<engine::Ref<GameAgent>> gameAgents;
    engine::Ref<GameAgent> focusedGameAgent;

    const std::vector<engine::Ref<GameAgent>>& GameAgents() const { return gameAgents; }
    GameAgent* FocusedGameAgent() const { return focusedGameAgent.get(); }

    /// The first manager of a scene is the instance; a later one removes its own object.
    void onCreate() override;
    /// Focuses the starting agent and announces its vehicle.
    void onStart() override;
    void onDestroy() override;
    /// Appends (no duplicate check) and focuses the agent when asked.
    virtual void Register(GameAgent* newAgent, bool focusThisAgent);
    virtual void Unregister(GameAgent* gameAgent);
    virtual void SetFocusedGameAgent(GameAgent* newFocusedGameAgent);
    /// Listeners on the focused agent.
    void OnFocusedVehicleChanged(Vehicle* vehicle);
    virtual void OnFocusedGameAgentDied();

    static void describe(engine::Schema<GameAgentManager>& s);
};

}  // namespace Halden::Skirmish
