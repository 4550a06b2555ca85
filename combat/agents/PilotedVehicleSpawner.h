#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationCurve.h"
#include "combat/agents/Spawner.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Ref.h"

namespace engine::audio {
class AudioSource;
}

namespace Halden::Skirmish {

class GameAgent;
class Vehicle;

/// Makes a random pilot and a random vehicle from its template lists, puts the pilot in, and
/// can fly the pair in along a straight "warp" from far behind the spawn point.
class PilotedVehicleSpawner : public Spawner {
public:
    /// Templates whose root carries a GameAgent / a Vehicle; at least one of each is required.
    std::vector<engine::TemplateRef> pilotTemplates;
    std::vector<engine::TemplateRef> vehicleTemplates;
    bool warpIn = true;
    engine::anim::AnimationCurve warpPositionCurve = defaultWarpCurve();
    float warpTime = 0.5f;
    float warpDistance = 1000.0f;
    engine::Ref<engine::audio::AudioSource> warpAudio;
    float warpAudioDelay = 0.15f;
    bool animating = false;
    float warpStartTime = 0.0f;
    engine::Ref<GameAgent> pilot;
    engine::Ref<Skirmish::Vehicle> vehicle;

    /// A pilot was spawned and it is dead.
    bool Destroyed() const override;
    void Spawn() override;
    virtual void StartAnimation();
    virtual void UpdateAnimation();
    void update() override;

    /// Ease-in-out from (0, 0) to (1, 1).
    static engine::anim::AnimationCurve defaultWarpCurve();

    static void describe(engine::Schema<PilotedVehicleSpawner>& s);

private:
    engine::Node* make(const engine::TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation);
};

}  // namespace Halden::Skirmish
