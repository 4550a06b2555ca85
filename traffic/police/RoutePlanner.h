#pragma once
// Routes over the road graph for a car that chases something: A* from the lane a car is on, through
// the junctions' connections, to the lane nearest the target, as a list of points to drive through.
// Costs are metres driven; the estimate is the straight distance left. Buffers are sized to the graph
// once, so planning allocates nothing. A route may move over to the lane beside (for a turn only that
// lane has), at a small extra cost.

#include <vector>

#include <glm/vec3.hpp>

#include "traffic/RoadGraph.h"

namespace traffic::police {

class RoutePlanner {
public:
    explicit RoutePlanner(const RoadGraph& graph);

    /// The lane a car at `position` heading along `heading` is best on: near its centre line and
    /// running its way. -1 when none is within `maxDistance`.
    int laneFor(const glm::vec3& position, const glm::vec3& heading, float maxDistance) const;

    /// Plans from `from` (on lane `startLane`) to `target`. The route's points are the lanes' ends
    /// from the car's place on, then the target's nearest point on its lane, then the target itself.
    /// False, with the route left empty, when no lane leads there.
    bool plan(const glm::vec3& from, int startLane, const glm::vec3& target, std::vector<glm::vec3>& route);

private:
    struct Open {
        float estimate;
        int lane;
        bool operator<(const Open& o) const {
            return estimate > o.estimate || (estimate == o.estimate && lane > o.lane);
        }
    };

    void relax(int from, int to, float cost, const glm::vec3& target);

    const RoadGraph& graph_;
    std::vector<float> cost_;
    std::vector<int> cameFrom_;
    std::vector<char> closed_;
    std::vector<Open> open_;
    std::vector<int> lanes_;
    /// Per lane, the lanes its end junction leads on to: successors_[successorStart_[i], [i + 1]).
    std::vector<int> successorStart_;
    std::vector<int> successors_;
};

}  // namespace traffic::police
