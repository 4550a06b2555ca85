/*
 * Turns two amounts, cruising and boost, into the look of a jet exhaust. SetEffects computes one
 * colour through ExhaustColor, gives it a separate alpha for halo, glow, trail and particles, and
 * writes the results to the mesh materials and particle systems. Particle speeds are scaled from
 * the start speeds that onCreate recorded, so onCreate has to run before SetEffects can change
 * them.
 */
#include "mission/JetExhaustVisualEffectsController.h"

#include "engine/anim/AnimTypes.h"
#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"

namespace Halden::Skirmish {
namespace {

void setAll(std::vector<engine::Ref<engine::render::MeshRenderer>>& renderers, const std::string& property,
            const glm::vec4& color) {
    for (auto& r : renderers) {
        if (r) r->material.SetColor(property, color);
    }
}

}  // namespace

// Pushes 0 for an empty reference instead of skipping it, so index i means the same system in both
// lists. Clearing first keeps that pairing if this runs again.
void JetExhaustVisualEffectsController::onCreate() {
    exhaustParticleStartSpeeds.clear();
    for (auto& p : exhaustParticleSystems)
        exhaustParticleStartSpeeds.push_back(p ? p->startSpeed : 0.0f);
}

// Adds a cruising and a boost share, without clamping the sum. With the default multipliers of 3,
// a = 0.5 and boost = 0 give the gradient's colour at 0.5 times 1.5; boost = 1 would add three
// times boostColor.
glm::vec4 JetExhaustVisualEffectsController::ExhaustColor(float a, float boost) const {
    return exhaustColorGradient.evaluate(a) * a * cruisingColorMultiplier +
           boostColor * boost * boostColorMultiplier;
}

void JetExhaustVisualEffectsController::SetEffects(float a, float boost) {
    const glm::vec4 c = ExhaustColor(a, boost);
    // Keeps only the RGB of the exhaust colour and builds a new alpha. With the default halo
    // values, a = 1 and boost = 0 give 0.5, while a = 1 and boost = 1 give 1.5, as nothing here
    // limits the sum.
    auto withAlpha = [&](float cruising, float boosting) {
        return glm::vec4(glm::vec3(c), a * cruising + boost * boosting);
    };
    setAll(exhaustHaloRenderers, exhaustHaloShaderColorName, withAlpha(maxCruisingHaloAlpha, boostHaloAlpha));
    setAll(exhaustGlowRenderers, exhaustGlowShaderColorName, withAlpha(maxCruisingGlowAlpha, boostGlowAlpha));
    setAll(exhaustTrailRenderers, exhaustTrailShaderColorName,
           withAlpha(maxCruisingTrailAlpha, boostTrailAlpha));
    const glm::vec4 particleColor = withAlpha(maxCruisingParticleAlpha, boostParticleAlpha);
    // With the default factors, a = 1 and boost = 1 give 1 + 2 = 3, so a system recorded at speed
    // 5 emits at 15.
    const float speedFactor = a * maxCruisingParticleSpeedFactor + boost * boostParticleSpeedFactor;
    for (std::size_t i = 0; i < exhaustParticleSystems.size(); ++i) {
        auto* p = exhaustParticleSystems[i].get();
        if (!p) continue;
        p->startColor = particleColor;
        // Scales the recorded speed, not the current one, so calling this every frame doesn't
        // compound. A system added after onCreate has no record and keeps its own speed, though it
        // still gets the colour.
        if (i < exhaustParticleStartSpeeds.size())
            p->startSpeed = speedFactor * exhaustParticleStartSpeeds[i];
    }
}

void JetExhaustVisualEffectsController::describe(engine::Schema<JetExhaustVisualEffectsController>& s) {
    using C = JetExhaustVisualEffectsController;
    s.field("exhaustGlowRenderers", &C::exhaustGlowRenderers)
        .field("exhaustHaloRenderers", &C::exhaustHaloRenderers)
        .field("exhaustTrailRenderers", &C::exhaustTrailRenderers)
        .field("exhaustParticleSystems", &C::exhaustParticleSystems)
        .field("exhaustGlowShaderColorName", &C::exhaustGlowShaderColorName)
        .field("exhaustHaloShaderColorName", &C::exhaustHaloShaderColorName)
        .field("exhaustParticleShaderColorName", &C::exhaustParticleShaderColorName)
        .field("exhaustTrailShaderColorName", &C::exhaustTrailShaderColorName)
        .field("exhaustColorGradient", &C::exhaustColorGradient)
        .field("cruisingColorMultiplier", &C::cruisingColorMultiplier)
        .field("maxCruisingGlowAlpha", &C::maxCruisingGlowAlpha)
        .field("maxCruisingHaloAlpha", &C::maxCruisingHaloAlpha)
        .field("maxCruisingParticleAlpha", &C::maxCruisingParticleAlpha)
        .field("maxCruisingParticleSpeedFactor", &C::maxCruisingParticleSpeedFactor)
        .field("maxCruisingTrailAlpha", &C::maxCruisingTrailAlpha)
        .field("boostColor", &C::boostColor)
        .field("boostColorMultiplier", &C::boostColorMultiplier)
        .field("boostGlowAlpha", &C::boostGlowAlpha)
        .field("boostHaloAlpha", &C::boostHaloAlpha)
        .field("boostParticleAlpha", &C::boostParticleAlpha)
        .field("boostParticleSpeedFactor", &C::boostParticleSpeedFactor)
        .field("boostTrailAlpha", &C::boostTrailAlpha);
}

}  // namespace Halden::Skirmish
