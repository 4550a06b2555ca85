#pragma once
// A level's streets as the traffic drives them: points (junctions and the map's edge, where cars
// enter and leave), one-way lanes between them, the turns each junction allows, pedestrian
// crossings and parking spots. Read from the level's road file (see RoadGraphFile.h); indices
// into the vectors are the graph's ids at run time.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace traffic {

enum class RoadPointKind { Junction, Edge };

struct RoadPoint {
    std::string id;
    RoadPointKind kind = RoadPointKind::Junction;
    glm::vec3 position{0.0f};
};

/// One lane in one direction, a straight piece from the stop line near `from` to the stop line
/// near `to`.
struct Lane {
    std::string id;
    int from = -1;  ///< point index
    int to = -1;    ///< point index
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    float speed = 12.0f;  ///< metres per second
    float width = 3.5f;
    int changeTo = -1;  ///< the neighbouring lane of the same direction a car may move into, or -1

    float length() const;
    /// Unit vector from start to end (zero for a lane of no length).
    glm::vec3 direction() const;
    /// The point `distance` metres along the lane (clamped to its ends).
    glm::vec3 pointAt(float distance) const;
};

enum class Turn { Straight, Left, Right, UTurn };

/// A way through a junction: from the end of one lane to the start of another.
struct Connection {
    int fromLane = -1;
    int toLane = -1;
    Turn turn = Turn::Straight;
};

struct Junction {
    int point = -1;
    std::vector<Connection> connections;
    /// Signal phases: each lists the incoming lanes that have green together. Empty: no lights
    /// (cars give way to traffic from the right).
    std::vector<std::vector<int>> phases;
};

/// A pedestrian crossing over one or more lanes, from kerb `a` to kerb `b`.
struct Crossing {
    std::string id;
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    std::vector<int> lanes;
    int junction = -1;  ///< the junction whose lights it follows, or -1 for a zebra crossing
};

struct ParkingSpot {
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
    int lane = -1;  ///< the lane a car leaving the spot joins
};

class RoadGraph {
public:
    std::vector<RoadPoint> points;
    std::vector<Lane> lanes;
    std::vector<Junction> junctions;
    std::vector<Crossing> crossings;
    std::vector<ParkingSpot> parking;

    int findPoint(const std::string& id) const;
    int findLane(const std::string& id) const;
    /// The junction at point `point`, or -1.
    int junctionAt(int point) const;
    /// The ways on from the end of `lane` (empty where the lane ends at the map's edge).
    std::vector<const Connection*> exitsOf(int lane) const;
    /// Lanes that start at the map's edge: where cars enter.
    std::vector<int> entryLanes() const;
    /// The lane whose centre line passes nearest `position`, or -1 when no lane is within
    /// `maxDistance`.
    int nearestLane(const glm::vec3& position, float maxDistance) const;
    /// Distance from `position` to the centre line of `lane`, on the ground plane.
    float distanceToLane(int lane, const glm::vec3& position) const;

    /// Builds the lookup tables; called once the vectors are filled.
    void index();

private:
    std::vector<std::vector<int>> exitConnections_;  ///< per lane: indices into its junction's connections
    std::vector<int> exitJunction_;                  ///< per lane: the junction at its end, or -1
};

}  // namespace traffic
