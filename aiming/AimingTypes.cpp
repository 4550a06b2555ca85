/*
 * Adds the four aiming components to the shared type registry under fixed names, with a static
 * flag that makes every call after the first return before it touches the registry.
 */
#include "aiming/AimingTypes.h"

#include "aiming/AutoAimControls.h"
#include "aiming/GimballedVehicleAutoAim.h"
#include "aiming/RaycastAim.h"
#include "aiming/ReticuleController.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void registerAimingTypes() {
    static bool done = false;
    // A second call would otherwise register the same names again.
    if (done) return;
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    registry.registerComponent<RaycastAim>("RaycastAim");
    registry.registerComponent<Mechs::ReticuleController>("ReticuleController");
    registry.registerComponent<Mechs::GimballedVehicleAutoAim>("GimballedVehicleAutoAim");
    registry.registerComponent<Mechs::AutoAimControls>("AutoAimControls");
}

}  // namespace Halden::Skirmish
