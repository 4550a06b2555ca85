#pragma once
// Where people may cross the road and when: the crossings of the road graph as strips on the ground,
// and the walk signal each one shows.

#include <vector>

#include <glm/glm.hpp>

#include "traffic/RoadGraph.h"
#include "traffic/SignalCycle.h"
#include "traffic/TrafficFlow.h"

namespace traffic {

/// The walk signals of a level's crossings, by crossing index of its road graph.
class WalkSignals {
public:
    virtual ~WalkSignals() = default;
    virtual WalkSignal walkSignalFor(int crossing, double time) const = 0;
};

/// The signals of a running traffic flow (zebra crossings always show walk).
class FlowWalkSignals final : public WalkSignals {
public:
    explicit FlowWalkSignals(const TrafficFlow& flow) : flow_(flow) {}
    WalkSignal walkSignalFor(int crossing, double time) const override {
        return flow_.walkSignalFor(crossing, time);
    }

private:
    const TrafficFlow& flow_;
};

/// A crossing as a strip on the ground plane (x, z): kerb `a` to kerb `b`, `halfWidth` to each side.
struct CrossingStrip {
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
    float halfWidth = 2.0f;

    /// Whether `point` (world, height ignored) stands on the strip, grown by `margin` all round.
    bool contains(const glm::vec3& point, float margin = 0.0f) const {
        const glm::vec2 p(point.x, point.z);
        const glm::vec2 ab = b - a;
        const float length = glm::length(ab);
        if (length < 1e-4f) return false;
        const glm::vec2 along = ab / length;
        const float t = glm::dot(p - a, along);
        const float side = along.x * (p.y - a.y) - along.y * (p.x - a.x);
        return t >= -margin && t <= length + margin && side >= -(halfWidth + margin) &&
               side <= halfWidth + margin;
    }
};

/// The crossings of `graph` as strips `width` wide (the width the navigation areas paint).
inline std::vector<CrossingStrip> crossingStrips(const RoadGraph& graph, float width = 4.0f) {
    std::vector<CrossingStrip> strips;
    strips.reserve(graph.crossings.size());
    for (const Crossing& c : graph.crossings)
        strips.push_back({{c.a.x, c.a.z}, {c.b.x, c.b.z}, width * 0.5f});
    return strips;
}

}  // namespace traffic
