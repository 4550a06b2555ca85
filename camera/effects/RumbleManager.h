#pragma once

#include <vector>

#include "camera/effects/Rumble.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Effects {

using OnRumbleEventHandler = engine::Event<float>;

/// The scene's one rumble level, recomputed every frame from the timed rumbles (by distance to
/// the listener and their envelopes) and the single-frame levels, combined by maximum. Raises
/// onRumble whenever the level is above a small floor; shakers bind to it. Found through
/// `runtime()->singleIfAny<RumbleManager>()` (the fight's SKMRumbleManager is one too).
class RumbleManager : public engine::Component {
public:
    /// Levels at or below this raise no event.
    static constexpr float kLevelFloor = 0.00001f;

    engine::Ref<engine::Node> listener;
    float maxEffectDistance = 1000.0f;
    /// Factor by normalised distance; rising from 0 at 0 to 1 at 1 unless the scene gives one.
    engine::anim::AnimationCurve rumbleDistanceFalloff =
        engine::anim::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<Rumble> rumbles;
    float currentLevel = 0.0f;
    float currentSingleFrameRumbleStrength = 0.0f;
    OnRumbleEventHandler onRumble;

    float CurrentLevel() const { return currentLevel; }
    void SetListener(engine::Node* transform);
    void AddRumble(bool distanceBased, const glm::vec3& position, float maxLevel, float attackTime,
                   float sustainTime, float decayTime);
    void AddSingleFrameRumble(float level);

    /// Destroys its own object when the scene has a manager already.
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    /// Recomputes the level and raises onRumble.
    void update() override;

    static void describe(engine::Schema<RumbleManager>& s);

private:
    float contribution(const Rumble& r, float age) const;

    engine::LiveEntry<RumbleManager> live_;
    bool duplicate_ = false;
};

}  // namespace Halden::Effects
