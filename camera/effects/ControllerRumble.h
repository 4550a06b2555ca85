#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Effects {

/// Runs the game controllers' motors from the scene's rumble level: the heavy motor at
/// `lowMotorScale` of the level, the light one at the level, renewed every frame for
/// `holdSeconds` so they stop by themselves if the game stalls. Stops them when the level
/// falls to the floor or the game is paused.
class ControllerRumble : public engine::Component {
public:
    float strength = 1.0f;
    float lowMotorScale = 0.6f;
    float holdSeconds = 0.1f;

    bool Rumbling() const { return rumbling_; }

    void afterUpdate() override;
    void onDisable() override;

    static void describe(engine::Schema<ControllerRumble>& s);

private:
    void stop();
    bool rumbling_ = false;
};

}  // namespace Halden::Effects
