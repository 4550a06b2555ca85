#pragma once
// The paths cars take through each junction (a curve from the end of one lane to the start of
// the next) and which of them cross or merge, so that two cars on crossing paths are never in a
// junction at once.

#include <vector>

#include <glm/vec3.hpp>

#include "traffic/RoadGraph.h"

namespace traffic {

/// A quadratic curve through a junction.
struct JunctionPath {
    glm::vec3 p0{0.0f}, p1{0.0f}, p2{0.0f};
    float length = 0.0f;

    glm::vec3 pointAt(float distance) const;
    /// Unit heading at `distance` along the path.
    glm::vec3 headingAt(float distance) const;
};

class JunctionPaths {
public:
    /// Paths closer than this anywhere cross or merge.
    static constexpr float kConflictDistance = 2.5f;

    explicit JunctionPaths(const RoadGraph& graph);

    const JunctionPath& path(int junction, int connection) const { return paths_[junction][connection]; }
    /// Whether connections `a` and `b` of `junction` may not be driven at the same time.
    bool conflict(int junction, int a, int b) const;

private:
    std::vector<std::vector<JunctionPath>> paths_;
    std::vector<std::vector<bool>> conflicts_;  ///< per junction, n x n
    std::vector<int> sizes_;
};

}  // namespace traffic
