#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LiveList.h"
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
/// One per scene, found through `runtime()->single<GameAgentManager>()`.
class GameAgentManager : public engine::Component {
public:
    engine::Ref<GameAgent> startingFocusedGameAgent;
    OnFocusedGameAgentChangedEventHandler onFocusedGameAgentChanged;
    OnFocusedGameAgentDiedEventHandler onFocusedGameAgentDied;
    OnFocusedVehicleChangedEventHandler onFocusedVehicleChanged;
    std::vector<engine::Ref<GameAgent>> gameAgents;
    engine::Ref<GameAgent> focusedGameAgent;

    const std::vector<engine::Ref<GameAgent>>& GameAgents() const { return gameAgents; }
    GameAgent* FocusedGameAgent() const { return focusedGameAgent.get(); }

    /// A manager created while another is live removes its own object and never joins.
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    /// Focuses the starting agent and announces its vehicle.
    void onStart() override;
    /// Appends (no duplicate check) and focuses the agent when asked.
    virtual void Register(GameAgent* newAgent, bool focusThisAgent);
    virtual void Unregister(GameAgent* gameAgent);
    virtual void SetFocusedGameAgent(GameAgent* newFocusedGameAgent);
    /// Listeners on the focused agent.
    void OnFocusedVehicleChanged(Vehicle* vehicle);
    virtual void OnFocusedGameAgentDied();

    static void describe(engine::Schema<GameAgentManager>& s);

private:
    engine::LiveEntry<GameAgentManager> live_;
    bool duplicate_ = false;
};

}  // namespace Halden::Skirmish
