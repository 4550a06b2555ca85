// Materials, mesh renderers, lights, lines, trails and particle systems.

#include <algorithm>
#include <cmath>

#include "engine/content/CodecJson.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ParticleSystem.h"

namespace engine::render {

// ---------------------------------------------------------------------------------------------
// Material

glm::vec4 MaterialSettings::GetColor(MaterialPropertyId id) const {
    const glm::vec4* c = find(colors, id);
    return c ? *c : glm::vec4(1.0f);
}

// The caller picks the value for an unset property; describeModels, for example, passes 0.35 for a
// material without glossiness.
float MaterialSettings::GetFloat(MaterialPropertyId id, float fallback) const {
    const float* f = find(floats, id);
    return f ? *f : fallback;
}

// ---------------------------------------------------------------------------------------------
// Mesh renderer and light

void MeshRenderer::describe(Schema<MeshRenderer>& s) {
    s.field("mesh", &MeshRenderer::mesh)
        .field("size", &MeshRenderer::size)
        .field("material", &MeshRenderer::material)
        .field("castShadows", &MeshRenderer::castShadows);
}

// Overwrites colours, intensity, sky, fog and exposure but leaves the shadow settings alone.
// Light::onEnable calls this each time, so with a preset other than Custom, values put in those
// fields before enabling are replaced.
void Light::applyPreset(Preset p) {
    switch (p) {
        case Preset::Custom:
            return;
        case Preset::Day:
            color = {1.0f, 0.96f, 0.9f};
            intensity = 1.1f;
            ambient = {0.38f, 0.40f, 0.46f};
            skyColor = {0.30f, 0.52f, 0.84f};
            horizonColor = {0.74f, 0.83f, 0.92f};
            fogDensity = 0.004f;
            exposure = 1.0f;
            return;
        case Preset::Dusk:
            // A low orange sun under a deep blue sky: emissive windows and lamps read well.
            color = {1.0f, 0.62f, 0.36f};
            intensity = 1.0f;
            ambient = {0.24f, 0.24f, 0.36f};
            skyColor = {0.12f, 0.16f, 0.38f};
            horizonColor = {0.90f, 0.55f, 0.40f};
            fogDensity = 0.006f;
            exposure = 1.15f;
            return;
    }
}

void Light::describe(Schema<Light>& s) {
    s.field("preset", &Light::preset)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("ambient", &Light::ambient)
        .field("skyColor", &Light::skyColor)
        .field("horizonColor", &Light::horizonColor)
        .field("fogDensity", &Light::fogDensity)
        .field("exposure", &Light::exposure);
}

// ---------------------------------------------------------------------------------------------
// Lines and trails

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    // A bad index is ignored and the list never grows here, so call setPositionCount first.
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return (index >= 0 && index < positionCount()) ? positions[static_cast<std::size_t>(index)]
                                                   : glm::vec3(0.0f);
}

// Unlike GetPosition, this does no range check: the index must be below positions.size().
glm::vec3 LineRenderer::worldPoint(std::size_t i) const {
    return useWorldSpace ? positions[i] : node()->transformPoint(positions[i]);
}

void LineRenderer::describe(Schema<LineRenderer>& s) {
    s.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor);
}

// Points are kept oldest first, since new ones go on the end. Expiry runs before the emitting
// test, so a trail that has stopped emitting still shrinks away.
void TrailRenderer::afterUpdate() {
    const double now = Time::time();
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    const glm::vec3 here = node()->position();
    // The empty test must come first because back() needs an element. Distance is measured from
    // the last recorded point, not the last frame: at 0.04 a frame with a spacing of 0.1, every
    // third frame adds a point (0.12).
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

void TrailRenderer::describe(Schema<TrailRenderer>& s) {
    s.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .operation("Clear", &TrailRenderer::Clear);
}

// ---------------------------------------------------------------------------------------------
// Particle system

void ParticleBurst::describe(Schema<ParticleBurst>& s) {
    s.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

// state_ must not be zero, or the shifts yield zero for ever. The low 24 bits fit a float exactly,
// so the result runs from 0 to 1 with both ends included.
float ParticleSystem::random01() {
    // xorshift: cheap, repeatable per system.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Does nothing to a system already playing. After Stop it starts over instead of resuming: clock,
// bursts and random sequence are reset, while particles still alive stay.
void ParticleSystem::Play() {
    if (!playing_) {
        time_ = 0.0f;
        emitDebt_ = 0.0f;
        nextBurst_ = 0;
        // A seed of 0 becomes 1 because xorshift cannot leave zero.
        state_ = seed ? seed : 1;
    }
    playing_ = true;
}

// Only ends emission. Live particles go on moving and ageing, since update handles them before it
// looks at playing_.
void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// Works whether or not the system is playing. Particles beyond maxParticles are dropped, not
// queued, and a count of zero or less adds nothing.
void ParticleSystem::Emit(int count) {
    // World-space particles take the node's pose once, at birth, and do not follow it later.
    // Otherwise they are stored relative to the node, in its own axes.
    const glm::vec3 origin = useWorldSpace ? node()->position() : glm::vec3(0.0f);
    const glm::quat rot = useWorldSpace ? node()->rotation() : glm::quat(1, 0, 0, 0);
    if (particles_.capacity() < static_cast<std::size_t>(maxParticles)) particles_.reserve(maxParticles);
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        glm::vec3 dir;
        if (shape == Shape::Sphere) {
            // Uniform height plus uniform angle spreads directions evenly over the sphere. For
            // example z = 0.6 gives r = 0.8, a unit vector. The max keeps rounding from handing
            // sqrt a negative number.
            const float z = random01() * 2.0f - 1.0f, a = random01() * glm::two_pi<float>();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
        } else {
            // The square root keeps directions from bunching around the +z axis: with an angle of
            // 30 degrees, a draw of 0.25 gives 15 degrees off axis, not 7.5.
            const float spread = glm::radians(angle) * std::sqrt(random01()),
                        a = random01() * glm::two_pi<float>();
            dir = {std::sin(spread) * std::cos(a), std::sin(spread) * std::sin(a), std::cos(spread)};
        }
        dir = rot * dir;
        // The start point lies on the particle's own flight line, up to radius from the origin.
        // Both shapes use three random draws per particle; changing their number or order changes
        // what a given seed produces.
        particles_.push_back(
            {origin + dir * radius * random01(), dir * startSpeed, 0.0f, startLifetime, startSize});
    }
}

void ParticleSystem::onEnable() {
    live_.join(*this);
    if (playOnAwake) {
        // A new life (a pooled effect taken back) shows nothing its last one left behind.
        Clear();
        // Play resets the clock and bursts only when not playing, so the flag is dropped first in
        // case the system was disabled while still running.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::update() {
    const float dt = Time::deltaTime();
    // With no time passing, nothing moves, ages or is emitted.
    if (dt <= 0.0f) return;
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in this step: at dt = 0.1
        // and gravityModifier 1, a resting particle gains -0.981 in y speed and drops 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before new ones are emitted, which frees their places under
    // maxParticles in the same frame.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    time_ += dt;
    // One long frame may fire several bursts. nextBurst_ only steps forward through the list, so
    // bursts must be sorted by time: one at 0.2 listed after one at 1.0 waits until 1.0.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_)
        Emit(bursts[nextBurst_++].count);
    // The fraction of a particle is carried to the next frame, so low rates work at any frame
    // rate. At 10 per second and dt = 0.016 each frame adds 0.16; the seventh reaches 1.12, emits
    // one and keeps 0.12.
    emitDebt_ += rateOverTime * dt;
    const int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
    if (time_ >= duration) {
        if (looping) {
            // Bursts are armed again for the new cycle, and one at time 0 fires on the next
            // update. emitDebt_ is kept, so the steady rate runs on across the loop.
            time_ = 0.0f;
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero and gives endColor.
    const float t = p.lifetime > 0.0f ? glm::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, t);
}

void ParticleSystem::describe(Schema<ParticleSystem>& s) {
    s.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("angle", &ParticleSystem::angle)
        .field("radius", &ParticleSystem::radius)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("additive", &ParticleSystem::additive)
        .field("useWorldSpace", &ParticleSystem::useWorldSpace)
        .field("seed", &ParticleSystem::seed)
        .operation("Play", &ParticleSystem::Play)
        .operation("Stop", &ParticleSystem::Stop)
        .operation("Emit", &ParticleSystem::Emit);
}

}  // namespace engine::render

namespace engine {

// Changes only the properties named in the JSON; whatever `out` held before, such as the default
// white base colour, stays.
void Codec<render::MaterialSettings>::read(const Json& j, render::MaterialSettings& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.error("expected a material object, got " + describeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Step step(ctx, it.key());
        const std::string& k = it.key();
        if (k == "unlit") {
            Codec<bool>::read(it.value(), out.unlit, ctx);
        } else if (k == "transparent") {
            // This name must be tested before the general '_' branches, which would read the path
            // as a colour.
            Codec<bool>::read(it.value(), out.transparent, ctx);
        } else if (k == "_MainTex") {
            std::string path;
            Codec<std::string>::read(it.value(), path, ctx);
            // The value's type picks the storage: "_Glossiness": 0.5 goes to the floats, while a
            // '_' property that is not a number is read as a colour or vector.
            out.SetTexture(render::MaterialPropertyId(k), std::move(path));
        } else if (!k.empty() && k[0] == '_' && (it.value().is_number())) {
            float value = 0.0f;
            Codec<float>::read(it.value(), value, ctx);
            out.SetFloat(render::MaterialPropertyId(k), value);
        } else if (!k.empty() && k[0] == '_') {
            glm::vec4 value(1.0f);
            Codec<glm::vec4>::read(it.value(), value, ctx);
            out.SetColor(render::MaterialPropertyId(k), value);
        } else {
            ctx.error("unknown material property '" + k +
                      "' (properties start with '_', or unlit/transparent)");
        }
    }
}

// Keys are written as names because the integer ids hold only for one run of the program.
Json Codec<render::MaterialSettings>::write(const render::MaterialSettings& m, WriteContext& ctx) {
    Json j = Json::object();
    for (const auto& [k, v] : m.colors)
        j[k.name()] = Codec<glm::vec4>::write(v, ctx);
    for (const auto& [k, v] : m.floats)
        j[k.name()] = v;
    for (const auto& [k, v] : m.textures)
        j[k.name()] = v;
    // The flags are written only when true, so reading them back gives the same material only if
    // the target starts with both false.
    if (m.unlit) j["unlit"] = true;
    if (m.transparent) j["transparent"] = true;
    return j;
}

}  // namespace engine
