#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Effects {

/// Adds a timed rumble at its object's position (explosions, impacts, muzzle effects), on
/// enable or when run.
class AddRumble : public engine::Component {
public:
    bool runOnEnable = true;
    bool distanceBased = true;
    float defaultDelay = 0.0f;
    float maxRumbleLevel = 1.0f;
    float attackTime = 0.05f;
    float sustainTime = 0.2f;
    float decayTime = 0.6f;

    void onEnable() override;
    void Run();
    /// After `delay` seconds of scene time, adds the rumble at the position the object has then.
    void Run(float delay);

    static void describe(engine::Schema<AddRumble>& s);

private:
    engine::Sequence runAfter(float delay);
};

}  // namespace Halden::Effects
