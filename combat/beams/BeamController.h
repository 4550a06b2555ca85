#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "combat/IRootTransformUser.h"
#include "combat/beams/BeamState.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/physics/scene/RaycastHit.h"
#include "engine/render/scene/MaterialPropertyId.h"

namespace engine {
template <class T>
class Schema;
namespace render {
class LineRenderer;
}
}  // namespace engine

namespace Halden::Skirmish {

class BeamHitEffectController;

using OnBeamControllerHitDetectedEventHandler = engine::Event<const engine::RaycastHit&>;
using OnBeamControllerHitNotDetectedEventHandler = engine::Event<>;
using OnBeamLevelSetEventHandler = engine::Event<float>;

/// A beam weapon: an intensity that fades in while triggered, holds, and fades out (or fires
/// fixed pulses); while on it casts one ray from its muzzle every frame, draws a line to the
/// first hit past its own vehicle and reports the hit each frame for per-second damage.
class BeamController : public engine::Component, public IRootTransformUser {
public:
    engine::physics::LayerMask hitMask = engine::physics::kDefaultQueryMask;
    bool ignoreTriggerColliders = false;
    bool ignoreHierarchyCollision = true;
    engine::Ref<engine::render::LineRenderer> beamLineRenderer;
    engine::Ref<BeamHitEffectController> beamHitEffectController;
    engine::Ref<engine::Node> beamSpawn;
    float range = 1000.0f;
    float maxBeamLevel = 1.0f;
    std::string beamColorShaderProperty = "_Color";
    BeamState currentBeamState = BeamState::Off;
    float beamStateStartTime = 0.0f;
    float beamLevel = 0.0f;
    bool firing = false;
    float beamFadeInTime = 0.33f;
    float beamFadeOutTime = 0.33f;
    bool isPulsed = false;
    float pulseDuration = 0.75f;
    engine::anim::AnimationCurve pulseCurve = engine::anim::AnimationCurve::linear(0.0f, 1.0f, 1.0f, 1.0f);
    engine::Event<> onBeamStarted;
    engine::Event<> onBeamStopped;
    engine::Event<> OnBeamActive;
    OnBeamLevelSetEventHandler onBeamLevelSet;
    OnBeamControllerHitDetectedEventHandler onHitDetected;
    OnBeamControllerHitNotDetectedEventHandler onHitNotDetected;
    engine::Ref<engine::Node> rootTransform;

    float MaxBeamLevel() const { return maxBeamLevel; }
    void MaxBeamLevel(float level) { maxBeamLevel = level; }
    BeamState CurrentBeamState() const { return currentBeamState; }
    float BeamLevel() const { return beamLevel; }

    void SetRootTransform(engine::Node* root) override;
    /// Resolves the colour property name into its id.
    void onCreate() override;
    /// Roots itself at its topmost ancestor when no root was given; starts dark.
    void onStart() override;
    virtual void SetBeamState(BeamState newBeamState);
    virtual bool DoHitScan();
    virtual void OnHitDetected(const engine::RaycastHit& hit);
    virtual void OnHitNotDetected();
    virtual void UpdateBeamPositions(const glm::vec3& start, const glm::vec3& end);
    virtual void SetBeamLevel(float level);
    virtual void StartTriggering();
    virtual void StopTriggering();
    virtual void TriggerOnce();
    /// Advances the state and, while on, scans.
    void afterUpdate() override;

    static void describe(engine::Schema<BeamController>& s);

private:
    bool passesOver(const engine::RaycastHit& hit) const;
    void setHitEffectActive(bool active);

    std::vector<engine::RaycastHit> hits_;  ///< reused by every scan
    /// beamColorShaderProperty as an id, so setting the level every frame compares integers.
    engine::render::MaterialPropertyId beamColorId_{engine::render::property::color()};
};

}  // namespace Halden::Skirmish
