/*
 * Passes the RumbleManager's current level to the input system's motors once per frame. A flag
 * remembers that motors were started, so stop sends its zero command once and not in every quiet
 * frame.
 */
#include "camera/effects/ControllerRumble.h"

#include <algorithm>

#include "camera/effects/RumbleManager.h"
#include "engine/content/Schema.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputService.h"

namespace Halden::Effects {

void ControllerRumble::afterUpdate() {
    const RumbleManager* manager = runtime()->singleIfAny<RumbleManager>();
    // A missing manager or a time scale of zero counts as level 0, which leads to the stop below.
    const float level =
        manager && engine::Time::timeScale() > 0.0f ? manager->CurrentLevel() * strength : 0.0f;
    if (level <= RumbleManager::kLevelFloor) {
        stop();
        return;
    }
    engine::input::InputService* input = runtime()->service<engine::input::InputService>();
    if (!input) return;
    // Clamping comes before the low motor's scale: level 0.8 at strength 2 gives 1.6, so high is 1
    // and low 0.6.
    const float high = std::clamp(level, 0.0f, 1.0f);
    input->system().rumble(high * lowMotorScale, high, holdSeconds);
    rumbling_ = true;
}

void ControllerRumble::onDisable() {
    stop();
}

void ControllerRumble::stop() {
    if (!rumbling_) return;
    rumbling_ = false;
    // The flag is cleared even when there is no runtime or input service to take the command.
    if (engine::input::InputService* input =
            runtime() ? runtime()->service<engine::input::InputService>() : nullptr)
        input->system().rumble(0.0f, 0.0f, 0.0f);
}

void ControllerRumble::describe(engine::Schema<ControllerRumble>& s) {
    s.field("strength", &ControllerRumble::strength)
        .field("lowMotorScale", &ControllerRumble::lowMotorScale)
        .field("holdSeconds", &ControllerRumble::holdSeconds);
}

}  // namespace Halden::Effects
