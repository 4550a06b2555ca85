/*
 * Holds the settings, clock and live particles of one emitter. Play() and Stop() switch emission,
 * update() advances the simulation each frame, and the renderer reads the outcome through
 * particles() and colorOf(). Positions and velocities are in world space or in the node's local
 * space depending on useWorldSpace, so changing that flag while particles are alive reinterprets
 * them.
 */
#pragma once
// Particles simulated on the CPU: emission by rate and bursts, start speed, size, colour and
// lifetime, gravity, a cone or sphere emitter; colour fades to endColor over each lifetime.

#include <glm/glm.hpp>

#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace engine::render {

struct ParticleBurst {
    // Seconds since the system started or last looped.
    float time = 0.0f;
    int count = 10;
    static void describe(Schema<ParticleBurst>& s);
};

class ParticleSystem : public Component {
public:
    enum class Shape { Sphere, Cone };

    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 0.5f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 0.0f;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    Shape shape = Shape::Cone;
    float angle = 25.0f;  ///< cone half angle, degrees
    float radius = 0.2f;
    // Limits emission only; lowering it does not remove live particles.
    int maxParticles = 1000;
    bool additive = false;
    bool useWorldSpace = true;
    unsigned seed = 1;

    void Play();
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void onEnable() override;
    void onDisable() override { live_.leave(); }
    void update() override;

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    glm::vec4 colorOf(const Particle& p) const;

    static void describe(Schema<ParticleSystem>& s);

private:
    float random01();
    std::vector<Particle> particles_;
    float time_ = 0.0f;
    // Fraction of a particle owed by rateOverTime, below 1 between updates.
    float emitDebt_ = 0.0f;
    // Index of the first burst not yet fired in this loop.
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    unsigned state_ = 1;
    LiveEntry<ParticleSystem> live_;
};

}  // namespace engine::render
