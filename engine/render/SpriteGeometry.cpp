/*
 * Turns line strips, particles and UI quads into triangle vertices on the CPU. Each append
 * function works out four corners per quad and passes them to appendQuad, which adds six vertices
 * to the end of the caller's buffer without clearing it, so different sprites can share one
 * buffer. Strips are the involved case: their length is measured first, then a second walk places
 * a pair of vertices at each point and joins it to the previous pair.
 */
#include "engine/render/SpriteGeometry.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace engine::render {

namespace {

// Two triangles a-b-c and a-c-d; sprites are drawn without face culling, so winding is free.
void appendQuad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c, const SpriteVertex& d,
                std::vector<SpriteVertex>& out) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

glm::vec3 perpendicular(const glm::vec3& v) {
    // The cross product with the y axis vanishes as v nears vertical, so the x axis takes over
    // there. Expects a unit v, since the test reads v.y as a cosine.
    return std::abs(v.y) < 0.99f ? glm::normalize(glm::cross(v, glm::vec3(0, 1, 0)))
                                 : glm::normalize(glm::cross(v, glm::vec3(1, 0, 0)));
}

}  // namespace

bool lineStripInRange(const FrameDescription& frame, const LineStrip& strip) {
    return static_cast<std::size_t>(strip.firstPoint) + strip.pointCount <= frame.linePoints.size();
}

int appendLineStrip(const FrameDescription& frame, const LineStrip& strip, const glm::vec3& cameraPosition,
                    std::vector<SpriteVertex>& out) {
    if (strip.pointCount < 2 || !lineStripInRange(frame, strip)) return 0;
    const glm::vec3* p = frame.linePoints.data() + strip.firstPoint;
    const int n = static_cast<int>(strip.pointCount);
    // A loop has one more segment, from the last point back to the first.
    const int segments = strip.loop ? n : n - 1;
    // Wraps in both directions: with n = 4, at(-1) is p[3] and at(4) is p[0]. The second + n is
    // needed because % keeps the sign of a negative i.
    const auto at = [&](int i) { return p[((i % n) + n) % n]; };

    float total = 0.0f;
    for (int i = 0; i < segments; ++i)
        total += glm::length(at(i + 1) - at(i));
    // When all points coincide, this avoids dividing by zero and t stays 0.
    if (total <= 0.0f) total = 1.0f;

    // Each point gets two ribbon vertices offset across the averaged direction of its segments.
    SpriteVertex previous[2];
    float travelled = 0.0f;
    // Runs to segments inclusive, so a loop visits its first point twice, once with t = 0 and once
    // with t = 1.
    for (int i = 0; i <= segments; ++i) {
        if (i > 0) travelled += glm::length(at(i) - at(i - 1));
        const glm::vec3 point = at(i);
        glm::vec3 before = (i > 0 || strip.loop) ? point - at(i - 1) : glm::vec3(0.0f);
        glm::vec3 after = (i < segments || strip.loop) ? at(i + 1) - point : glm::vec3(0.0f);
        if (strip.loop && i == segments) after = at(1) - point;
        glm::vec3 tangent = before + after;
        // Where the strip doubles back on itself the two directions cancel, so one of them is used
        // alone. The next line covers points that all coincide, because normalising a zero vector
        // would give NaN.
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::dot(after, after) > 0.0f ? after : before;
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::vec3(1, 0, 0);
        tangent = glm::normalize(tangent);
        glm::vec3 toCamera = cameraPosition - point;
        glm::vec3 side = glm::cross(tangent, toCamera);
        // The cross product vanishes when the camera lies on the line of the tangent; any
        // perpendicular direction then serves.
        side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) : perpendicular(tangent);

        const float t = travelled / total;
        const float width = strip.startWidth + (strip.endWidth - strip.startWidth) * t;
        const glm::vec4 colour = strip.startColour + (strip.endColour - strip.startColour) * t;
        const SpriteVertex left{point - side * (width * 0.5f), {t, 0.0f}, colour};
        const SpriteVertex right{point + side * (width * 0.5f), {t, 1.0f}, colour};
        if (i > 0) appendQuad(previous[0], left, right, previous[1], out);
        previous[0] = left;
        previous[1] = right;
    }
    return segments;
}

void appendParticle(const Particle& particle, const glm::vec3& right, const glm::vec3& up,
                    std::vector<SpriteVertex>& out) {
    const float half = particle.size * 0.5f;
    const float c = std::cos(glm::radians(particle.rotation)), s = std::sin(glm::radians(particle.rotation));
    // Turns the camera axes from right towards up and scales them to half the side, so p ± r ± u
    // are the corners. At 90 degrees r points along up and u along -right.
    const glm::vec3 r = (right * c + up * s) * half;
    const glm::vec3 u = (up * c - right * s) * half;
    const glm::vec3& p = particle.position;
    const glm::vec4& k = particle.colour;
    appendQuad({p - r - u, {0, 0}, k}, {p + r - u, {1, 0}, k}, {p + r + u, {1, 1}, k}, {p - r + u, {0, 1}, k},
               out);
}

void appendUiQuad(const UiQuad& quad, std::vector<SpriteVertex>& out) {
    const Rect& r = quad.rect;
    // The pivot is a fraction of the rect: x = 100, width = 50 and pivot.x = 0.5 put it at 125.
    const glm::vec2 pivot(r.x + quad.pivot.x * r.width, r.y + quad.pivot.y * r.height);
    const float c = std::cos(glm::radians(quad.rotation)), s = std::sin(glm::radians(quad.rotation));
    const auto place = [&](float x, float y) {
        const glm::vec2 d(x - pivot.x, y - pivot.y);
        return glm::vec3(pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c, 0.0f);
    };
    const Rect& uv = quad.uv;
    const glm::vec4& k = quad.colour;
    appendQuad({place(r.x, r.y), {uv.x, uv.y}, k}, {place(r.x + r.width, r.y), {uv.x + uv.width, uv.y}, k},
               {place(r.x + r.width, r.y + r.height), {uv.x + uv.width, uv.y + uv.height}, k},
               {place(r.x, r.y + r.height), {uv.x, uv.y + uv.height}, k}, out);
}

}  // namespace engine::render
