#pragma once
// The road network as areas of the navigation meshes: lanes and junction boxes are road, crossings
// are crossings (marked last, so they win over the road they cross). Pedestrians then walk the road
// only on crossings.

#include <vector>

#include "engine/nav/NavGeometry.h"
#include "traffic/RoadGraph.h"

namespace traffic {

/// `crossingWidth`: the painted width of a crossing across its kerb-to-kerb line (metres).
std::vector<engine::nav::NavArea> roadNavAreas(const RoadGraph& graph, float crossingWidth = 4.0f);

}  // namespace traffic
