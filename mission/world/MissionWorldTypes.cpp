/*
 * Makes the mission world components known to the engine's type registry under fixed names. One
 * function does it all, and a static flag lets its body run only once per process. It has to run
 * before anything looks these types up by name.
 */
#include "mission/world/MissionWorldTypes.h"

#include "engine/content/Schema.h"
#include "mission/world/DetonatorWantedLevel.h"
#include "mission/world/DisableAfterTime.h"
#include "mission/world/LEVEL_MISSION.h"
#include "mission/world/Rotate.h"
#include "mission/world/VehicleGun.h"
#include "mission/world/colision_detect.h"
#include "mission/world/hana_On.h"
#include "mission/world/look_at_player.h"
#include "mission/world/one_star.h"
#include "mission/world/phys_sphere_scr.h"
#include "mission/world/police_Ai_instance.h"
#include "mission/world/robo_spawn.h"
#include "mission/world/targetCameraFollow.h"
#include "mission/world/triger_get.h"
#include "mission/world/vehicle_destruct.h"

void registerMissionWorldTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a nested call returns at once. The flag is a plain bool
    // without locking, so first calls must not come from two threads together.
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    // Each string equals its class name. Data refers to a component by this string, as in a
    // binding to "#DetonatorWantedLevel", so renaming one means changing that data too.
    registry.registerComponent<colision_detect>("colision_detect");
    registry.registerComponent<phys_sphere_scr>("phys_sphere_scr");
    registry.registerComponent<hana_On>("hana_On");
    registry.registerComponent<one_star>("one_star");
    registry.registerComponent<police_Ai_instance>("police_Ai_instance");
    registry.registerComponent<robo_spawn>("robo_spawn");
    registry.registerComponent<vehicle_fire>("vehicle_fire");
    registry.registerComponent<vehicle_fire_new>("vehicle_fire_new");
    registry.registerComponent<vehicle_destruct>("vehicle_destruct");
    registry.registerComponent<DisableAfterTime>("DisableAfterTime");
    registry.registerComponent<Rotate>("Rotate");
    registry.registerComponent<look_at_player>("look_at_player");
    registry.registerComponent<targetCameraFollow>("targetCameraFollow");
    registry.registerComponent<triger_get>("triger_get");
    registry.registerComponent<LEVEL_MISSION>("LEVEL_MISSION");
    registry.registerComponent<DetonatorWantedLevel>("DetonatorWantedLevel");
}
