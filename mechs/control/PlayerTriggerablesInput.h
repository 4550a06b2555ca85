#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "mechs/control/CustomInput.h"
#include "mechs/control/VehicleInput.h"

namespace Halden::Skirmish {

class TriggerablesManager;

/// A fire control and the trigger index it holds.
struct TriggerInput {
    int triggerIndex = 0;
    CustomInput inputSettings;

    static void describe(engine::Schema<TriggerInput>& s);
};

/// The player's fire controls: each holds its trigger index on the vehicle's triggerables
/// manager while it is down.
class PlayerTriggerablesInput : public VehicleInput {
public:
    std::vector<TriggerInput> triggerInputs;
    engine::Ref<TriggerablesManager> triggerablesManager;

    bool Initialize(Vehicle* vehicle) override;
    void InputUpdate() override;
    /// Also stops all triggering.
    void DisableInput() override;
    /// On-screen fire buttons.
    void TriggerDown(int triggerIndex);
    void TriggerUp(int triggerIndex);

    static void describe(engine::Schema<PlayerTriggerablesInput>& s);
};

}  // namespace Halden::Skirmish
