#pragma once
// The ambient traffic of a level as data: every car's place on the road graph, its speed, and
// how it keeps its distance (the intelligent-driver model), stops for lights, crossings and
// anything on its lane, gives way in junctions and picks its turns. It knows nothing of nodes
// or bodies: the traffic component asks the world what lies ahead through TrafficSurroundings
// and places the car models from the poses. Cars come in at the map's edge and leave there,
// out of the player's sight, to keep the level's density.
//
// Steps are deterministic: cars are visited in slot order, every random choice draws from the
// flow's own stream, and nothing depends on addresses or the wall clock. Slots are reserved up
// front, so a steady flow allocates nothing.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Random.h"
#include "traffic/JunctionPaths.h"
#include "traffic/RoadGraph.h"
#include "traffic/SignalCycle.h"

namespace traffic {

/// What the world tells the traffic.
class TrafficSurroundings {
public:
    virtual ~TrafficSurroundings() = default;
    /// Free distance ahead of car `car` from `from` along `heading`, up to `range` (a body, a
    /// mech, a wreck on the road), ignoring the traffic cars themselves.
    virtual float clearAhead(int car, const glm::vec3& from, const glm::vec3& heading, float range) const {
        (void)car, (void)from, (void)heading;
        return range;
    }
    /// Whether someone is on crossing `crossing`.
    virtual bool crossingInUse(int crossing) const {
        (void)crossing;
        return false;
    }
    /// Whether a car may appear or vanish at `position` without the player seeing it.
    virtual bool outOfSight(const glm::vec3& position) const {
        (void)position;
        return true;
    }
};

struct DriverSettings {
    float maxAcceleration = 2.0f;          ///< m/s²
    float comfortBraking = 3.0f;           ///< m/s²
    float timeHeadway = 1.4f;              ///< s
    float minimumGap = 2.5f;               ///< m, standing
    float lookAhead = 60.0f;               ///< m
    float stopLineMargin = 0.5f;           ///< m before a stop line or crossing
    float standingBeforeGivingUp = 40.0f;  ///< s stuck out of sight before a car is taken away
};

struct TrafficCar {
    bool active = false;
    int lane = -1;      ///< the lane driven; -1 while in a junction
    int junction = -1;  ///< while in a junction: which, and on which connection
    int connection = -1;
    int nextConnection =
        -1;              ///< chosen way on at the end of the lane (index into the junction's connections)
    float along = 0.0f;  ///< metres along the lane or the junction path
    float speed = 0.0f;
    float length = 4.5f;
    float speedFactor = 1.0f;  ///< how fast this driver likes to go, of the lane's speed
    float standing = 0.0f;     ///< seconds spent stopped
    bool committed = false;    ///< past the point of stopping for an amber light
    bool held = false;         ///< stopped where it stands by the world (a wreck, a bumped car)
    int kind = 0;              ///< car, van or bus (which model the component shows)
    std::uint32_t serial = 0;  ///< counts up per car that came in, for logs and tests
    glm::vec3 position{0.0f};
    glm::vec3 heading{1.0f, 0.0f, 0.0f};
};

struct CarKind {
    float length = 4.5f;
    float weight = 1.0f;  ///< how often this kind comes in, relative to the others
};

class TrafficFlow {
public:
    TrafficFlow(RoadGraph graph, int capacity, std::uint64_t seed, DriverSettings driver = {},
                SignalTimings lights = {});

    /// How many cars the flow keeps on the roads (at most its capacity). Until it is set the flow
    /// adds and removes no car of its own (cars come from place()).
    void setDensity(int cars);
    void setKinds(std::vector<CarKind> kinds);

    /// One step of `dt` seconds at game time `time`.
    void step(float dt, double time, const TrafficSurroundings& world);

    /// Puts a car on `lane` at `along`, e.g. for tests or a level's opening; returns its slot or -1.
    int place(int lane, float along, float speed, int kind = 0);
    /// Takes a car off the roads (destroyed, cleared).
    void remove(int slot);
    /// Stops a car where it stands until released (a wreck, a driver who was bumped); the cars
    /// behind queue as behind any standing car.
    void hold(int slot, bool held);

    const std::vector<TrafficCar>& cars() const { return cars_; }
    const RoadGraph& graph() const { return graph_; }
    const JunctionPaths& paths() const { return paths_; }
    int activeCount() const { return active_; }
    Signal signalFor(int lane, double time) const;
    WalkSignal walkSignalFor(int crossing, double time) const;
    std::uint64_t stateHash() const;

private:
    struct Leader {
        float gap;
        float speed;
    };
    Leader leaderOf(int slot, double time, const TrafficSurroundings& world) const;
    float acceleration(const TrafficCar& car, float desired, const Leader& leader) const;
    bool mayEnter(int slot, double time) const;
    bool pathFree(int junction, int connection) const;
    bool roomOn(int lane, float needed) const;
    void advance(int slot, float dt, double time);
    void enterLane(TrafficCar& car, int lane, float along);
    void chooseExit(TrafficCar& car);
    void updatePose(TrafficCar& car) const;
    void keepDensity(float dt, const TrafficSurroundings& world);
    void takeAwayStuck(const TrafficSurroundings& world);
    float laneSpeed(const TrafficCar& car) const;
    float stopGap(const TrafficCar& car, int slot, double time, const TrafficSurroundings& world) const;
    bool oncomingHasPriority(int slot, double time) const;
    int pickLane(float& along, const TrafficSurroundings& world);

    RoadGraph graph_;
    JunctionPaths paths_;
    std::vector<SignalCycle> cycles_;
    std::vector<std::vector<std::pair<int, float>>> crossingsOnLane_;  ///< per lane: (crossing, along)
    std::vector<std::vector<int>>
        exits_;                     ///< per lane: its ways on, as connection indices of its end junction
    std::vector<int> endJunction_;  ///< per lane: the junction at its end, or -1 at the map's edge
    std::vector<TrafficCar> cars_;
    std::vector<CarKind> kinds_{CarKind{}};
    std::vector<float> accelerations_;
    std::vector<float> gaps_;
    DriverSettings driver_;
    engine::RandomStream random_;
    int density_ = 0;
    bool keepsDensity_ = false;
    int active_ = 0;
    float spawnWait_ = 0.0f;
    std::uint32_t serials_ = 0;
};

}  // namespace traffic
