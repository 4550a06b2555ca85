/*
 * Searches for cover by sampling points round the mech, moving each onto the mech mesh and testing
 * it with a mesh walk from the threat's foot. Rings are tried from the inside out, and the first
 * one with a hidden point ends the search with the nearest it found.
 */
#include "mechs/ai/CoverPoint.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/nav/NavigationService.h"

namespace Halden::Skirmish::Mechs {

namespace {

constexpr engine::nav::AgentKind kMech = engine::nav::AgentKind::Mech;
constexpr int kRings = 4;
constexpr int kDirections = 16;
/// How much nearer the threat a cover point may lie than the mech stands (a step sideways
/// round a corner is often a little nearer).
constexpr float kCloserSlack = 3.0f;

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

bool hiddenFrom(engine::NavigationService& nav, const glm::vec3& threatFoot, const glm::vec3& point) {
    engine::nav::NavRayHit hit;
    return nav.raycast(kMech, threatFoot, point, hit);
}

}  // namespace

std::optional<glm::vec3> findCoverPoint(engine::NavigationService& nav, const glm::vec3& self,
                                        const glm::vec3& threat, float radius) {
    if (!nav.mesh(kMech)) return std::nullopt;
    glm::vec3 threatFoot;
    // Looks the threat up at the mech's own height, so one in the air still gets a foot on the
    // mech's level.
    if (!nav.nearestPoint(kMech, {threat.x, self.y, threat.z}, threatFoot)) return std::nullopt;
    if (hiddenFrom(nav, threatFoot, self)) return self;
    const float range = flatDistance(self, threat);
    std::optional<glm::vec3> best;
    float bestDistance = 0.0f;
    for (int ring = 1; ring <= kRings; ++ring) {
        // With the default radius of 24 the rings lie at 6, 12, 18 and 24, sampled every 22.5
        // degrees.
        const float r = radius * static_cast<float>(ring) / kRings;
        for (int k = 0; k < kDirections; ++k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / kDirections;
            glm::vec3 p;
            if (!nav.nearestPoint(kMech, self + glm::vec3(std::sin(a) * r, 0.0f, std::cos(a) * r), p))
                continue;
            const float d = flatDistance(p, self);
            if (best && d >= bestDistance) continue;
            // A mech 40 from the threat accepts points at least 37 from it. The mesh walk runs
            // last, after the plain distance tests.
            if (flatDistance(p, threat) < range - kCloserSlack || !hiddenFrom(nav, threatFoot, p)) continue;
            best = p;
            bestDistance = d;
        }
        if (best) return best;  // the next ring lies farther out
    }
    return best;
}

}  // namespace Halden::Skirmish::Mechs
