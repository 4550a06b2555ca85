#pragma once
// CPU geometry for everything drawn as coloured, textured triangles: line ribbons, billboard
// particles and UI quads. Six vertices per quad, appended to a caller-owned buffer.

#include "engine/render/FrameDescription.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine::render {

struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

/// True when the strip's points lie inside frame.linePoints.
bool lineStripInRange(const FrameDescription& frame, const LineStrip& strip);

/// Appends the strip as a ribbon facing `cameraPosition`: width and colour interpolate by distance
/// along the strip, u runs 0..1 along it and v 0..1 across. Strips with fewer than two points (or out
/// of range) add nothing. Returns the number of segments added.
int appendLineStrip(const FrameDescription& frame, const LineStrip& strip, const glm::vec3& cameraPosition,
                    std::vector<SpriteVertex>& out);

/// Appends a square of side particle.size spanned by the camera's `right` and `up` axes.
void appendParticle(const Particle& particle, const glm::vec3& right, const glm::vec3& up,
                    std::vector<SpriteVertex>& out);

/// Appends a UI quad in pixels (z = 0), rotated about its pivot.
void appendUiQuad(const UiQuad& quad, std::vector<SpriteVertex>& out);

}  // namespace engine::render
