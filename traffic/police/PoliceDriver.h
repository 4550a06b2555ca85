#pragma once
// The police car's driver: it plans a route on the road graph to its target (the player's robot) and
// plans again as the target moves, follows the route with pure-pursuit steering and a speed it can
// take the next corner at, leaves the lanes to ram the target once it is near and in sight, slows or
// pulls out for what is in front of it, and gets itself out of trouble:
//
//   Route    following the planned lanes
//   Pursue   driving straight at where the target will be in a moment
//   Reverse  stuck (standing short of the target for a while, pressing on or waiting behind something
//            that stays): backs off with the wheel turned the other way, then tries again with a
//            fresh route, in the lane beside where there is one
//   Righting on its side or roof: after a few seconds it is set back on its wheels where it lies
//
// A car that keeps needing to recover in one place asks to be replaced (needsReplacing()).
//
// The driver reads the world only through the physics queries and sets the vehicle's controls; one
// step() before each physics step. Everything is deterministic and allocation-free once built.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Ids.h"
#include "traffic/RoadGraph.h"
#include "traffic/police/RoutePlanner.h"

namespace engine {
template <class T>
class Schema;
}
namespace engine::physics {
class PhysicsWorld;
class RaycastVehicle;
}  // namespace engine::physics

namespace traffic::police {

enum class PoliceState { Route, Pursue, Reverse, Righting };

const char* policeStateName(PoliceState state);

struct PoliceDriverSettings {
    float wheelbase = 2.7f;          ///< m, front to rear axle
    float maxSteering = 0.6f;        ///< rad
    float engineForce = 5000.0f;     ///< N per driven wheel at full throttle
    float brakeForce = 3500.0f;      ///< N per wheel at full brake
    float topSpeed = 24.0f;          ///< m/s
    float laneSpeedFactor = 1.5f;    ///< how much faster than the lane's speed it drives a route
    float cornerSpeed = 8.0f;        ///< m/s through a turn of 90°
    float braking = 6.0f;            ///< m/s² it plans its slowing with
    float lookAheadMin = 5.0f;       ///< m
    float lookAheadPerSpeed = 0.5f;  ///< s: the lookahead grows with speed
    float pursueRange = 40.0f;       ///< m: nearer than this, with the target in sight, it leaves the lanes
    float replanInterval = 1.0f;     ///< s between plans while the target moves
    float replanDistance = 6.0f;     ///< m the target moves before a new plan is worth it
    float laneSearch = 30.0f;        ///< m from the car a lane may be to start a route on
    float stuckSpeed = 0.8f;         ///< m/s: pressing on below this counts as stuck...
    float stuckTime = 1.5f;          ///< s ...after this long
    float reverseTime = 1.6f;        ///< s backing off...
    float reverseSpeed = 4.0f;       ///< m/s ...at up to this speed
    float detourTime = 4.0f;         ///< s it keeps to the lane beside after backing off
    float flippedUp = 0.5f;          ///< the chassis' up axis below this height (of 1) is flipped...
    float flippedTime = 3.0f;        ///< s ...for this long before it rights itself
    float frontReach = 2.4f;         ///< m from the body's origin to the front bumper
    float sensorHeight = 0.0f;       ///< m above the body's origin the forward rays run...
    float sensorSpread = 0.8f;       ///< m ...from either side of the middle
    float overtakeTime = 2.5f;       ///< s in the lane beside to get past something
    float passingOffset = 0.8f;      ///< m beyond the lane beside's centre, away from what it passes
    int troublesBeforeGivingUp = 3;  ///< recoveries in one place before it asks to be replaced...
    float progressDistance = 15.0f;  ///< m ...where leaving this far counts as getting on

    /// Content fields (a police car template tunes these).
    static void describe(engine::Schema<PoliceDriverSettings>& s);
};

class PoliceDriver {
public:
    PoliceDriver(engine::physics::PhysicsWorld& world, engine::physics::RaycastVehicle& vehicle,
                 const RoadGraph& graph, const PoliceDriverSettings& settings = {});

    /// What to chase: a point, and the body there (passed over by the sensors, and rammed).
    void setTarget(const glm::vec3& position, const glm::vec3& velocity, engine::physics::BodyId body = {});

    /// Decides and sets the vehicle's controls for the next physics step of `dt` seconds.
    void step(float dt);

    PoliceState state() const { return state_; }
    const std::vector<glm::vec3>& route() const { return route_; }
    int reversals() const { return reversals_; }
    int rightings() const { return rightings_; }
    /// It keeps getting into trouble (stuck or flipped `troublesBeforeGivingUp` times without
    /// getting `progressDistance` away from where the last one began): whoever spawned it should
    /// replace it where the player cannot see.
    bool needsReplacing() const { return troubles_ >= settings_.troublesBeforeGivingUp; }
    /// Metres of free road ahead the sensor saw last step (its range when nothing).
    float clearAhead() const { return clearAhead_; }

private:
    void updateRecovery(float dt);
    void replanIfDue(float dt);
    bool targetInReach() const;
    glm::vec3 lookAheadPoint(float distance);
    float cornerLimit() const;
    /// Free distance ahead from the front corners (moved by `shift`); `movable` when the nearest
    /// thing there is a body that is not static.
    float senseAhead(float range, const glm::vec3& shift, bool& movable);
    /// From `p` across to the centre line of `lane`, on the ground.
    /// Unit vector across the street from the lane left for a detour towards the detour lane.
    glm::vec3 detourSide(const glm::vec3& p) const;
    glm::vec3 toLane(int lane, const glm::vec3& p) const;
    /// `p` moved across onto the centre line of `lane`.
    glm::vec3 onLane(int lane, const glm::vec3& p) const;
    void drive(const glm::vec3& aim, float speed, float dt);
    void rightItself();
    void noteTrouble(const glm::vec3& at);

    engine::physics::PhysicsWorld& world_;
    engine::physics::RaycastVehicle& vehicle_;
    const RoadGraph& graph_;
    PoliceDriverSettings settings_;
    RoutePlanner planner_;
    std::vector<glm::vec3> route_;
    std::size_t next_ = 0;  ///< the first route point not yet reached
    glm::vec3 target_{0.0f};
    glm::vec3 targetVelocity_{0.0f};
    engine::physics::BodyId targetBody_;
    glm::vec3 plannedFor_{1.0e9f};
    float sincePlan_ = 1.0e9f;
    PoliceState state_ = PoliceState::Route;
    float stuckFor_ = 0.0f;
    float reverseLeft_ = 0.0f;
    float detourLeft_ = 0.0f;
    int detourLane_ = -1;
    int detourFrom_ = -1;  ///< the lane left for the detour
    float flippedFor_ = 0.0f;
    float lastSteering_ = 0.0f;
    float clearAhead_ = 0.0f;
    int reversals_ = 0;
    int rightings_ = 0;
    int troubles_ = 0;
    glm::vec3 troubleAt_{1.0e9f};
};

}  // namespace traffic::police
