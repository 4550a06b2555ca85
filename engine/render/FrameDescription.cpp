/*
 * Fills and empties the buffers that describe a frame. Strips and groups refer to their points and
 * particles by index, not by pointer, so they stay valid when a buffer grows.
 */
#include "engine/render/FrameDescription.h"

namespace engine::render {

void FrameDescription::clear() {
    cameras.clear();
    items.clear();
    effects.clear();
    linePoints.clear();
    lines.clear();
    particles.clear();
    particleGroups.clear();
    ui.clear();
}

LineStrip& FrameDescription::addLineStrip(std::span<const glm::vec3> points, float width,
                                          const glm::vec4& colour) {
    LineStrip& strip = lines.emplace_back();
    // Must be read before the insert below: with 5 points stored, a strip of 3 gets firstPoint 5.
    strip.firstPoint = static_cast<std::uint32_t>(linePoints.size());
    strip.pointCount = static_cast<std::uint32_t>(points.size());
    strip.startWidth = strip.endWidth = width;
    strip.startColour = strip.endColour = colour;
    linePoints.insert(linePoints.end(), points.begin(), points.end());
    return strip;
}

ParticleGroup& FrameDescription::beginParticles(TextureHandle texture, bool additive, std::uint8_t layer) {
    ParticleGroup& group = particleGroups.emplace_back();
    group.first = static_cast<std::uint32_t>(particles.size());
    group.texture = texture;
    group.additive = additive;
    group.layer = layer;
    return group;
}

void FrameDescription::addParticle(const Particle& particle) {
    if (particleGroups.empty()) beginParticles();
    particles.push_back(particle);
    // Only the last group grows, which keeps each group's particles in one unbroken run.
    ++particleGroups.back().count;
}

}  // namespace engine::render
