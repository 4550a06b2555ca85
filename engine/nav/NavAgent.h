#pragma once
// The walker sizes a mesh is built for, and the area types its polygons carry.

#include <cstdint>
#include <string_view>

namespace engine::nav {

/// One mesh per kind. Pedestrians walk the road only on crossings; mechs walk everywhere.
enum class AgentKind : std::uint8_t { Pedestrian, Mech };
inline constexpr int kAgentKindCount = 2;

/// What a mesh leaves room for: the walker's radius and height, the step it climbs and the slope it
/// walks (degrees).
struct AgentSize {
    float radius = 0.35f;
    float height = 1.8f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
};

/// Sizes and cell sizes of the two kinds. The mech is the widest robot's body capsule (radius 1.6 m,
/// tallest 7.7 m): a gap the heavy mech fits through stays open to all of them.
AgentSize agentSize(AgentKind kind);
/// Horizontal voxel size the kind's mesh is built with (metres). Edges of the mesh stand off walls by
/// the radius rounded up to whole cells, plus up to one cell.
float cellSize(AgentKind kind);
std::string_view agentKindName(AgentKind kind);

/// Area of a polygon. Ground is everything walkable that no area marks (pavements, yards, plazas).
enum class AreaType : std::uint8_t { Ground = 1, Pavement = 2, Road = 3, Crossing = 4 };

/// Cost per metre of each area for a kind; a negative cost means the kind never enters it.
float areaCost(AgentKind kind, AreaType area);

}  // namespace engine::nav
