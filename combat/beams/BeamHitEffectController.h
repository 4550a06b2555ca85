#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/scene/MaterialPropertyId.h"

namespace engine {
struct RaycastHit;
template <class T>
class Schema;
namespace render {
class ParticleSystem;
}
}  // namespace engine

namespace Halden::Skirmish {

/// The effect object a beam places where it hits.
class BeamHitEffectController : public engine::Component {
public:
    /// Scales the effect with the beam's level; nothing in the base.
    virtual void SetLevel(float level);
    /// Switches its own object on or off.
    virtual void SetActivation(bool activate);
    /// On at the hit point, facing along the surface normal.
    virtual void OnHit(const engine::RaycastHit& hit);

    static void describe(engine::Schema<BeamHitEffectController>& s);
};

/// Glow and sparks whose size and opacity follow the beam's level.
class ExampleBeamHitEffectController : public BeamHitEffectController {
public:
    std::string effectsMaterialColorKey = "_Color";
    float maxGlowSize = 0.0f;
    float maxSparkSize = 0.0f;
    engine::Ref<engine::render::ParticleSystem> glowParticleSystem;
    engine::Ref<engine::render::ParticleSystem> sparkParticleSystem;

    /// Resolves the colour key into its id and switches itself off until the beam first hits.
    void onCreate() override;
    void SetLevel(float level) override;

    static void describe(engine::Schema<ExampleBeamHitEffectController>& s);

private:
    engine::render::MaterialPropertyId colorKeyId_{engine::render::property::color()};
};

}  // namespace Halden::Skirmish
