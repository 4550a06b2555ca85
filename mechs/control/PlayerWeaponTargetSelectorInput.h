#pragma once

#include "engine/core/Ref.h"
#include "mechs/control/CustomInput.h"
#include "mechs/control/VehicleInput.h"

namespace Halden::Skirmish {

namespace Radar {
class TargetSelector;
}

/// The player's target controls: next, previous, nearest and front target of the weapons'
/// target selector.
class PlayerWeaponTargetSelectorInput : public VehicleInput {
public:
    CustomInput nextTargetInput{"Target Selection", "Next", engine::input::KeyCode::Greater};
    CustomInput previousTargetInput{"Target Selection", "Previous", engine::input::KeyCode::Less};
    CustomInput nearestTargetInput{"Target Selection", "Nearest", engine::input::KeyCode::N};
    CustomInput frontTargetInput{"Target Selection", "Front", engine::input::KeyCode::M};
    engine::Ref<Radar::TargetSelector> weaponTargetSelector;

    bool Initialize(Vehicle* vehicle) override;
    void InputUpdate() override;

    /// The selector the vehicle's weapons aim with.
    static Radar::TargetSelector* WeaponsTargetSelector(const Vehicle& vehicle);

    static void describe(engine::Schema<PlayerWeaponTargetSelectorInput>& s);
};

}  // namespace Halden::Skirmish
