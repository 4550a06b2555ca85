#pragma once

#include <string>
#include <vector>

#include "combat/Vehicle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class GameAgent;
class Team;
namespace Radar {
class Trackable;
class TargetSelector;
}  // namespace Radar

/// Re-teams a vehicle's radar signatures and target selectors for whoever occupies it, and
/// writes the pilot's label into the vehicle's own signature.
class GameAgentVehicleSetupManager : public engine::Component {
public:
    engine::Ref<Skirmish::Vehicle> vehicle;
    OnVehicleEnteredEventHandler onPlayerEnteredVehicle;
    OnVehicleEnteredEventHandler onAIEnteredVehicle;
    engine::Event<> onVehicleExited;
    std::vector<engine::Ref<Radar::Trackable>> trackables;
    std::vector<engine::Ref<Radar::TargetSelector>> targetSelectors;
    engine::Ref<Radar::Trackable> rootTrackable;
    bool overrideRootTrackableLabel = true;
    std::string labelKey = "Label";
    Team* originalTeam = nullptr;

    /// vehicle := the one on the same object.
    void reset() override;
    /// Collects the signatures and selectors, listens to the vehicle, and sets them up for the
    /// agents already inside.
    void onStart() override;
    void UpdateTrackables(GameAgent* gameAgent);
    void UpdateTargetSelectors(GameAgent* gameAgent);
    void OnVehicleEntered(GameAgent* gameAgent);
    void OnVehicleExited(GameAgent* gameAgent);

    static void describe(engine::Schema<GameAgentVehicleSetupManager>& s);

private:
    Team* teamFor(const GameAgent* gameAgent) const;
};

}  // namespace Halden::Skirmish
