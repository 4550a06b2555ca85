#include "app/Registration.h"

#include "combat/CombatTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioService.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/render/scene/RenderService.h"
#include "engine/ui/UiTypes.h"
#include "shell/ShellTypes.h"

namespace app {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ui::registerUiTypes();
    engine::audio::registerAudioTypes();
    engine::anim::registerAnimTypes();
    engine::render::registerRenderTypes();
    registerShellTypes();
    Halden::Skirmish::registerCombatTypes();
    engine::registerPhysicsTypes();
}

}  // namespace app
