#include "traffic/JunctionPaths.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace traffic {
namespace {

constexpr int kSamples = 16;

glm::vec3 bezier(const JunctionPath& p, float t) {
    const float u = 1.0f - t;
    return u * u * p.p0 + 2.0f * u * t * p.p1 + t * t * p.p2;
}

/// Where the line through `a` along `da` meets the line through `b` along `db` (ground plane);
/// the midpoint of a and b when they run parallel.
glm::vec3 meeting(const glm::vec3& a, const glm::vec3& da, const glm::vec3& b, const glm::vec3& db) {
    const float denominator = da.x * db.z - da.z * db.x;
    if (std::abs(denominator) < 1e-4f) return (a + b) * 0.5f;
    const glm::vec3 ab = b - a;
    const float t = (ab.x * db.z - ab.z * db.x) / denominator;
    return a + da * t;
}

JunctionPath makePath(const Lane& in, const Lane& out) {
    JunctionPath p;
    p.p0 = in.end;
    p.p2 = out.start;
    p.p1 = meeting(in.end, in.direction(), out.start, out.direction());
    // A meeting point far outside the junction (a U-turn between parallel lanes) bends the curve
    // out of shape; the midpoint is the better guide there.
    if (glm::length(p.p1 - p.p0) > 2.0f * glm::length(p.p2 - p.p0) + 1.0f) p.p1 = (p.p0 + p.p2) * 0.5f;
    glm::vec3 last = p.p0;
    for (int i = 1; i <= kSamples; ++i) {
        const glm::vec3 next = bezier(p, static_cast<float>(i) / kSamples);
        p.length += glm::length(next - last);
        last = next;
    }
    return p;
}

std::array<glm::vec3, kSamples + 1> samples(const JunctionPath& p) {
    std::array<glm::vec3, kSamples + 1> out{};
    for (int i = 0; i <= kSamples; ++i)
        out[i] = bezier(p, static_cast<float>(i) / kSamples);
    return out;
}

bool pathsMeet(const JunctionPath& a, const JunctionPath& b) {
    const auto sa = samples(a);
    const auto sb = samples(b);
    for (const glm::vec3& pa : sa)
        for (const glm::vec3& pb : sb)
            if (glm::length(glm::vec3(pa.x - pb.x, 0.0f, pa.z - pb.z)) < JunctionPaths::kConflictDistance)
                return true;
    return false;
}

}  // namespace

glm::vec3 JunctionPath::pointAt(float distance) const {
    return bezier(*this, length > 0.0f ? std::clamp(distance / length, 0.0f, 1.0f) : 1.0f);
}

glm::vec3 JunctionPath::headingAt(float distance) const {
    const float t = length > 0.0f ? std::clamp(distance / length, 0.0f, 1.0f) : 1.0f;
    const glm::vec3 d = 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : glm::normalize(p2 - p0 + glm::vec3(1e-6f, 0.0f, 0.0f));
}

JunctionPaths::JunctionPaths(const RoadGraph& graph) {
    for (const Junction& junction : graph.junctions) {
        std::vector<JunctionPath> paths;
        for (const Connection& c : junction.connections)
            paths.push_back(makePath(graph.lanes[c.fromLane], graph.lanes[c.toLane]));
        const std::size_t n = paths.size();
        std::vector<bool> conflicts(n * n, false);
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b) {
                // Cars queued on one lane follow each other through; anything else that comes
                // close crosses or merges.
                const bool sameLane = junction.connections[a].fromLane == junction.connections[b].fromLane;
                const bool meet = !sameLane && pathsMeet(paths[a], paths[b]);
                conflicts[a * n + b] = conflicts[b * n + a] = meet;
            }
        sizes_.push_back(static_cast<int>(n));
        paths_.push_back(std::move(paths));
        conflicts_.push_back(std::move(conflicts));
    }
}

bool JunctionPaths::conflict(int junction, int a, int b) const {
    return conflicts_[junction][static_cast<std::size_t>(a) * sizes_[junction] + b];
}

}  // namespace traffic
