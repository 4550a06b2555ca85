/*
 * Shows an effect where a beam lands by switching its node on and moving it to the hit. The base
 * class handles visibility and placement and ignores the level; the derived class scales two
 * particle systems with it. The beam calls these methods repeatedly while it is on.
 */
#include "combat/beams/BeamHitEffectController.h"

#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/RaycastHit.h"
#include "engine/render/scene/ParticleSystem.h"

namespace Halden::Skirmish {

void BeamHitEffectController::SetLevel(float) {}

// Skips the call when the node's own flag already matches, since a beam that keeps hitting asks
// for this every frame.
void BeamHitEffectController::SetActivation(bool activate) {
    if (node()->activeSelf() != activate) node()->setActive(activate);
}

void BeamHitEffectController::OnHit(const engine::RaycastHit& hit) {
    SetActivation(true);
    // Turns the effect to face along the surface normal, away from what was hit.
    node()->setPositionAndRotation(hit.point, engine::lookRotation(hit.normal));
}

void BeamHitEffectController::describe(engine::Schema<BeamHitEffectController>&) {}

void ExampleBeamHitEffectController::onCreate() {
    colorKeyId_ = engine::render::MaterialPropertyId(effectsMaterialColorKey);
    // Starts hidden until a hit switches it on.
    SetActivation(false);
}

// Size scales linearly: a maximum of 4 at level 0.25 gives 1. Alpha follows only when the key
// names the standard colour property, and an unset system is skipped.
void ExampleBeamHitEffectController::SetLevel(float level) {
    auto apply = [&](engine::render::ParticleSystem* effect, float maxSize) {
        if (!effect) return;
        effect->startSize = maxSize * level;
        if (colorKeyId_ == engine::render::property::color()) effect->startColor.a = level;
    };
    apply(glowParticleSystem.get(), maxGlowSize);
    apply(sparkParticleSystem.get(), maxSparkSize);
}

void ExampleBeamHitEffectController::describe(engine::Schema<ExampleBeamHitEffectController>& s) {
    s.field("effectsMaterialColorKey", &ExampleBeamHitEffectController::effectsMaterialColorKey)
        .field("maxGlowSize", &ExampleBeamHitEffectController::maxGlowSize)
        .field("maxSparkSize", &ExampleBeamHitEffectController::maxSparkSize)
        .field("glowParticleSystem", &ExampleBeamHitEffectController::glowParticleSystem)
        .field("sparkParticleSystem", &ExampleBeamHitEffectController::sparkParticleSystem);
}

}  // namespace Halden::Skirmish
