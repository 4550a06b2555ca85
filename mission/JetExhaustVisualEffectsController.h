#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::render {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine::render

namespace Halden::Skirmish {

/// The glow, halo, particles and trails of a jet exhaust, driven by how hard the jet cruises
/// (and boosts): colours from a gradient, alphas and particle speeds scaled by that amount.
class JetExhaustVisualEffectsController : public engine::Component {
public:
    std::vector<engine::Ref<engine::render::MeshRenderer>> exhaustGlowRenderers;
    std::vector<engine::Ref<engine::render::MeshRenderer>> exhaustHaloRenderers;
    std::vector<engine::Ref<engine::render::MeshRenderer>> exhaustTrailRenderers;
    std::vector<engine::Ref<engine::render::ParticleSystem>> exhaustParticleSystems;
    /// Start speeds of the particle systems, recorded when created.
    std::vector<float> exhaustParticleStartSpeeds;
    std::string exhaustGlowShaderColorName = "_Color";
    std::string exhaustHaloShaderColorName = "_Color";
    std::string exhaustParticleShaderColorName = "_Color";
    std::string exhaustTrailShaderColorName = "_Color";
    engine::anim::Gradient exhaustColorGradient;
    float cruisingColorMultiplier = 3.0f;
    float maxCruisingGlowAlpha = 0.8f;
    float maxCruisingHaloAlpha = 0.5f;
    float maxCruisingParticleAlpha = 0.6f;
    float maxCruisingParticleSpeedFactor = 1.0f;
    float maxCruisingTrailAlpha = 0.5f;
    glm::vec4 boostColor{1.0f};
    float boostColorMultiplier = 3.0f;
    float boostGlowAlpha = 1.0f;
    float boostHaloAlpha = 1.0f;
    float boostParticleAlpha = 1.0f;
    float boostParticleSpeedFactor = 2.0f;
    float boostTrailAlpha = 1.0f;

    void onCreate() override;
    /// Shows the exhaust at cruising amount `a` and boost amount `boost` (both 0 … 1).
    void SetEffects(float a, float boost);
    /// The colour the exhaust shows at cruising amount `a` and boost amount `boost`.
    glm::vec4 ExhaustColor(float a, float boost) const;

    static void describe(engine::Schema<JetExhaustVisualEffectsController>& s);
};

}  // namespace Halden::Skirmish
