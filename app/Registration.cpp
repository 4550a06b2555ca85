/*
 * Runs the registration functions of the engine and game modules one after another in a fixed
 * sequence, beginning with UI, audio, animation and rendering. A flag lets the first call do the
 * work and turns later calls into no-ops, so several entry points may call it. Nothing here
 * discovers modules: a new module's function has to be added to the list.
 */
#include "app/Registration.h"

#include "aiming/AimingTypes.h"
#include "app/Version.h"
#include "camera/CameraTypes.h"
#include "combat/CombatTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioService.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/render/scene/RenderService.h"
#include "engine/ui/UiTypes.h"
#include "mechs/MechTypes.h"
#include "mechs/ai/AiTypes.h"
#include "mechs/control/ControlTypes.h"
#include "mission/MissionTypes.h"
#include "mission/destruction/DestructionTypes.h"
#include "mission/world/MissionWorldTypes.h"
#include "radar/RadarTypes.h"
#include "services/ads/AdTypes.h"
#include "services/online/OnlineTypes.h"
#include "shell/ShellTypes.h"
#include "traffic/TrafficTypes.h"
#include "traffic/helicopter/HelicopterTypes.h"
#include "traffic/pedestrians/PedestrianTypes.h"
#include "traffic/police/PoliceCar.h"
#include "weapons/AgentTypes.h"
#include "weapons/TargetingTypes.h"

namespace app {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    // Set before the list runs, so a nested call from one of these functions would return at once
    // instead of starting the list again.
    done = true;
    engine::ui::registerUiTypes();
    engine::audio::registerAudioTypes();
    engine::anim::registerAnimTypes();
    engine::render::registerRenderTypes();
    registerShellTypes();
    // The one registration here that takes an argument: the version string from app/Version.h.
    registerOnlineTypes(kVersion);
    registerAdTypes();
    Halden::Skirmish::registerCombatTypes();
    Halden::CameraSystem::registerCameraTypes();
    Halden::Skirmish::registerMechTypes();
    engine::registerPhysicsTypes();
    Halden::Skirmish::Radar::registerRadarTypes();
    Halden::Skirmish::registerTargetingTypes();
    Halden::Skirmish::registerControlTypes();
    Halden::Skirmish::registerAimingTypes();
    registerMissionTypes();
    Halden::Skirmish::registerAgentTypes();
    Halden::Skirmish::registerAiTypes();
    registerDestructionTypes();
    traffic::registerTrafficTypes();
    traffic::police::registerPoliceTypes();
    traffic::pedestrians::registerPedestrianTypes();
    registerMissionWorldTypes();
    registerHelicopterTypes();
}

}  // namespace app
