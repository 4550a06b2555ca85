/*
 * Turns the road graph into navigation areas one kind at a time: lanes, then junction boxes worked
 * out from the lane ends that touch each junction's point, then crossings.
 */
#include "traffic/RoadNavAreas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace traffic {

using engine::nav::AreaType;
using engine::nav::NavArea;

std::vector<NavArea> roadNavAreas(const RoadGraph& graph, float crossingWidth) {
    std::vector<NavArea> areas;
    areas.reserve(graph.lanes.size() + graph.junctions.size() + graph.crossings.size());
    for (const Lane& lane : graph.lanes)
        areas.push_back(NavArea::strip(lane.start, lane.end, lane.width, AreaType::Road));
    // A junction's box is where its streets overlap: across the width of the streets running along z
    // and of those running along x (the city's grid is axis-aligned).
    for (const Junction& junction : graph.junctions) {
        // Both ranges start inverted, so the first lane end sets both sides and a range that no
        // lane touched can be recognised below.
        glm::vec2 xRange(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
        glm::vec2 zRange = xRange;
        float y = 0.0f;
        for (const Lane& lane : graph.lanes) {
            const glm::vec3* end = lane.from == junction.point ? &lane.start
                                   : lane.to == junction.point ? &lane.end
                                                               : nullptr;
            if (!end) continue;
            const glm::vec3 d = lane.direction();
            // A lane running mostly along x tells how far the box reaches in z, and the other way
            // round. Lanes along x at z -1.75 and 1.75, each 3.5 wide, give z from -3.5 to 3.5.
            glm::vec2& range = std::abs(d.x) > std::abs(d.z) ? zRange : xRange;
            const float across = std::abs(d.x) > std::abs(d.z) ? end->z : end->x;
            range.x = std::min(range.x, across - lane.width * 0.5f);
            range.y = std::max(range.y, across + lane.width * 0.5f);
            y = end->y;
        }
        // With streets along one axis only, the other range is still inverted and there is no
        // overlap to mark.
        if (xRange.x > xRange.y || zRange.x > zRange.y) continue;
        areas.push_back(
            NavArea::rect({xRange.x, y - 2.0f, zRange.x}, {xRange.y, y + 2.0f, zRange.y}, AreaType::Road));
    }
    for (const Crossing& crossing : graph.crossings)
        areas.push_back(NavArea::strip(crossing.a, crossing.b, crossingWidth, AreaType::Crossing));
    return areas;
}

}  // namespace traffic
