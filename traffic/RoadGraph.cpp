/*
 * Answers questions about a finished road graph: where a distance along a lane lies, which
 * connections leave it, where cars enter and which lane is nearest. Id and junction lookups scan
 * the vectors, so they work while the graph is still being filled, whereas exitsOf reads the
 * tables that index() builds and finds nothing before that call. Distances to a lane are measured
 * on the ground plane, but a lane's own length includes height.
 */
#include "traffic/RoadGraph.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

namespace traffic {
namespace {

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

float Lane::length() const {
    return glm::length(end - start);
}

glm::vec3 Lane::direction() const {
    const float l = length();
    return l > 0.0f ? (end - start) / l : glm::vec3(0.0f);
}

glm::vec3 Lane::pointAt(float distance) const {
    return start + direction() * std::clamp(distance, 0.0f, length());
}

int RoadGraph::findPoint(const std::string& id) const {
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].id == id) return static_cast<int>(i);
    return -1;
}

int RoadGraph::findLane(const std::string& id) const {
    for (std::size_t i = 0; i < lanes.size(); ++i)
        if (lanes[i].id == id) return static_cast<int>(i);
    return -1;
}

int RoadGraph::junctionAt(int point) const {
    for (std::size_t i = 0; i < junctions.size(); ++i)
        if (junctions[i].point == point) return static_cast<int>(i);
    return -1;
}

// Starts from empty tables, so it can run again after the vectors change, and must, since the
// tables hold positions in lanes, junctions and connections.
void RoadGraph::index() {
    exitConnections_.assign(lanes.size(), {});
    exitJunction_.assign(lanes.size(), -1);
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        const auto& connections = junctions[j].connections;
        for (std::size_t c = 0; c < connections.size(); ++c) {
            const int lane = connections[c].fromLane;
            if (lane < 0 || lane >= static_cast<int>(lanes.size())) continue;
            exitConnections_[lane].push_back(static_cast<int>(c));
            exitJunction_[lane] = static_cast<int>(j);
        }
    }
}

// The pointers lead into junctions and stay valid only while that vector and its connections are
// left alone. An out-of-range lane gives an empty list.
std::vector<const Connection*> RoadGraph::exitsOf(int lane) const {
    std::vector<const Connection*> out;
    if (lane < 0 || lane >= static_cast<int>(exitConnections_.size()) || exitJunction_[lane] < 0) return out;
    const Junction& junction = junctions[exitJunction_[lane]];
    for (int c : exitConnections_[lane])
        out.push_back(&junction.connections[c]);
    return out;
}

std::vector<int> RoadGraph::entryLanes() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < lanes.size(); ++i)
        if (points[lanes[i].from].kind == RoadPointKind::Edge) out.push_back(static_cast<int>(i));
    return out;
}

float RoadGraph::distanceToLane(int lane, const glm::vec3& position) const {
    const Lane& l = lanes[lane];
    const glm::vec3 a = flat(l.start);
    const glm::vec3 ab = flat(l.end) - a;
    // Projects the position onto the lane's line. For a lane from x 0 to x 40 at z 0 and a
    // position at x 50, z 3, the share 2000 / 1600 clamps to 1, so the distance is to the lane's
    // end, about 10.4.
    const float span = glm::dot(ab, ab);
    const float t = span > 0.0f ? std::clamp(glm::dot(flat(position) - a, ab) / span, 0.0f, 1.0f) : 0.0f;
    return glm::length(flat(position) - (a + ab * t));
}

int RoadGraph::nearestLane(const glm::vec3& position, float maxDistance) const {
    int best = -1;
    float bestDistance = maxDistance;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const float d = distanceToLane(static_cast<int>(i), position);
        // A lane at exactly maxDistance counts, and on a tie the later lane wins.
        if (d <= bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace traffic
