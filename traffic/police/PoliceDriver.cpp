#include "traffic/police/PoliceDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"

namespace traffic::police {

namespace physics = engine::physics;

namespace {

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

/// The angle between two ground directions, 0..pi.
float turnBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(flat(a)), lb = glm::length(flat(b));
    if (la < 1.0e-4f || lb < 1.0e-4f) return 0.0f;
    return std::acos(std::clamp(glm::dot(flat(a), flat(b)) / (la * lb), -1.0f, 1.0f));
}

}  // namespace

const char* policeStateName(PoliceState state) {
    switch (state) {
        case PoliceState::Route:
            return "Route";
        case PoliceState::Pursue:
            return "Pursue";
        case PoliceState::Reverse:
            return "Reverse";
        case PoliceState::Righting:
            return "Righting";
    }
    return "?";
}

PoliceDriver::PoliceDriver(physics::PhysicsWorld& world, physics::RaycastVehicle& vehicle,
                           const RoadGraph& graph, const PoliceDriverSettings& settings)
    : world_(world), vehicle_(vehicle), graph_(graph), settings_(settings), planner_(graph) {
    // Lane ends from here to the far side of the map, plus the target's two points.
    route_.reserve(graph.lanes.size() * 3 + 4);
}

void PoliceDriver::setTarget(const glm::vec3& position, const glm::vec3& velocity, physics::BodyId body) {
    target_ = position;
    targetVelocity_ = velocity;
    targetBody_ = body;
}

void PoliceDriver::step(float dt) {
    if (!vehicle_.valid() || !world_.isAlive(vehicle_.chassis())) return;
    updateRecovery(dt);
    const physics::Pose pose = world_.bodyPose(vehicle_.chassis());
    switch (state_) {
        case PoliceState::Righting:
            vehicle_.setEngineForce(0.0f);
            vehicle_.setBrake(settings_.brakeForce);
            vehicle_.setSteering(0.0f);
            return;
        case PoliceState::Reverse:
            // Back off at walking pace, the wheel the other way round.
            vehicle_.setBrake(0.0f);
            vehicle_.setEngineForce(
                vehicle_.forwardSpeed() > -settings_.reverseSpeed ? -settings_.engineForce * 0.5f : 0.0f);
            vehicle_.setSteering(-lastSteering_);
            return;
        case PoliceState::Pursue:
            if (!targetInReach() &&
                glm::distance(flat(pose.position), flat(target_)) > settings_.pursueRange * 0.5f) {
                state_ = PoliceState::Route;
                sincePlan_ = 1.0e9f;
            }
            break;
        case PoliceState::Route:
            if (targetInReach()) state_ = PoliceState::Pursue;
            break;
    }

    if (state_ == PoliceState::Pursue) {
        // Lead the target by the time it takes to close half the gap.
        const float gap = glm::distance(pose.position, target_);
        const float lead = std::min(1.0f, gap / std::max(settings_.topSpeed, 1.0f));
        bool movable = false;
        const float clear =
            senseAhead(8.0f + std::abs(vehicle_.forwardSpeed()) * 1.2f, glm::vec3(0.0f), movable);
        const float speed =
            std::min(settings_.topSpeed, std::sqrt(2.0f * settings_.braking * std::max(clear - 3.0f, 0.0f)));
        drive(target_ + targetVelocity_ * lead, speed, dt);
        return;
    }

    replanIfDue(dt);
    if (route_.empty()) {
        drive(target_, settings_.cornerSpeed, dt);
        return;
    }
    const float v = std::abs(vehicle_.forwardSpeed());
    const float reach = settings_.lookAheadMin + settings_.lookAheadPerSpeed * v;
    // Passed points fall behind: advance while the next one is close or behind the car.
    while (next_ + 1 < route_.size()) {
        const glm::vec3 to = flat(route_[next_] - pose.position);
        const glm::vec3 along = flat(route_[next_ + 1] - route_[next_]);
        if (glm::length(to) < 3.0f || glm::dot(to, along) < 0.0f)
            ++next_;
        else
            break;
    }
    glm::vec3 aim = lookAheadPoint(reach);
    const int lane = planner_.laneFor(pose.position, pose.rotation * glm::vec3(0, 0, 1), 8.0f);
    float speed = settings_.topSpeed;
    if (lane >= 0) speed = std::min(speed, graph_.lanes[lane].speed * settings_.laneSpeedFactor);
    speed = std::min(speed, cornerLimit());
    const float range = 8.0f + v * 1.5f;
    bool movable = false;
    const float clear = senseAhead(range, glm::vec3(0.0f), movable);
    detourLeft_ = std::max(detourLeft_ - dt, 0.0f);
    const int beside = lane >= 0 ? graph_.lanes[lane].changeTo : -1;
    if (detourLeft_ <= 0.0f && movable && beside >= 0 && clear < range) {
        // Something that moves (a car, a body) stands in the way: pull out when the lane beside is
        // clearer.
        bool unused = false;
        if (senseAhead(range, toLane(beside, pose.position), unused) > clear + 6.0f) {
            detourLane_ = beside;
            detourFrom_ = lane;
            detourLeft_ = settings_.overtakeTime;
        }
    }
    if (detourLeft_ > 0.0f && detourLane_ >= 0) {
        // Keep to the other lane (also to get round what it was stuck on), minding what is in it,
        // and a little beyond its centre: lanes lie closer than a car's width plus a safe gap.
        const glm::vec3 away = detourSide(pose.position);
        aim = onLane(detourLane_, aim) + away * settings_.passingOffset;
        bool unused = false;
        const float detourClear =
            senseAhead(range, toLane(detourLane_, pose.position) + away * settings_.passingOffset, unused);
        speed = std::min(speed, std::sqrt(2.0f * settings_.braking * std::max(detourClear - 4.0f, 0.0f)));
    } else {
        speed = std::min(speed, std::sqrt(2.0f * settings_.braking * std::max(clear - 4.0f, 0.0f)));
    }
    drive(aim, speed, dt);
}

void PoliceDriver::updateRecovery(float dt) {
    const physics::BodyId body = vehicle_.chassis();
    const physics::Pose pose = world_.bodyPose(body);
    const float up = (pose.rotation * glm::vec3(0, 1, 0)).y;
    if (up < settings_.flippedUp) {
        flippedFor_ += dt;
        if (state_ != PoliceState::Righting && flippedFor_ > 0.5f) state_ = PoliceState::Righting;
        if (flippedFor_ >= settings_.flippedTime) rightItself();
        return;
    }
    flippedFor_ = 0.0f;
    if (state_ == PoliceState::Righting) {
        state_ = PoliceState::Route;
        sincePlan_ = 1.0e9f;
    }
    if (state_ == PoliceState::Reverse) {
        reverseLeft_ -= dt;
        if (reverseLeft_ <= 0.0f) {
            state_ = PoliceState::Route;
            sincePlan_ = 1.0e9f;
            stuckFor_ = 0.0f;
            const int lane = planner_.laneFor(pose.position, pose.rotation * glm::vec3(0, 0, 1), 8.0f);
            detourLane_ = lane >= 0 ? graph_.lanes[lane].changeTo : -1;
            detourFrom_ = lane;
            detourLeft_ = detourLane_ >= 0 ? settings_.detourTime : 0.0f;
        }
        return;
    }
    // Anywhere short of the target, standing still is being stuck, whether it presses on into
    // something or waits for something in front that does not go away.
    const bool arrived = glm::distance(flat(pose.position), flat(target_)) < 6.0f;
    if (!arrived && std::abs(vehicle_.forwardSpeed()) < settings_.stuckSpeed)
        stuckFor_ += dt;
    else
        stuckFor_ = 0.0f;
    if (stuckFor_ >= settings_.stuckTime) {
        state_ = PoliceState::Reverse;
        reverseLeft_ = settings_.reverseTime;
        stuckFor_ = 0.0f;
        ++reversals_;
        noteTrouble(pose.position);
    }
}

void PoliceDriver::noteTrouble(const glm::vec3& at) {
    // Trouble again before it got anywhere since the last: it counts up towards giving up.
    troubles_ = glm::distance(flat(at), flat(troubleAt_)) < settings_.progressDistance ? troubles_ + 1 : 1;
    troubleAt_ = at;
}

void PoliceDriver::rightItself() {
    const physics::BodyId body = vehicle_.chassis();
    const physics::Pose pose = world_.bodyPose(body);
    // Keep the heading it had on the ground, drop the roll and pitch, and set it down from a little
    // above where it lies.
    glm::vec3 forward = flat(pose.rotation * glm::vec3(0, 0, 1));
    if (glm::length(forward) < 1.0e-3f) forward = flat(pose.rotation * glm::vec3(0, 1, 0));
    const float yaw = std::atan2(forward.x, forward.z);
    physics::Pose upright;
    upright.position = pose.position + glm::vec3(0, 1.0f, 0);
    upright.rotation = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    world_.setBodyPose(body, upright);
    world_.setVelocity(body, glm::vec3(0.0f));
    world_.setAngularVelocity(body, glm::vec3(0.0f));
    flippedFor_ = 0.0f;
    ++rightings_;
    noteTrouble(upright.position);
}

void PoliceDriver::replanIfDue(float dt) {
    sincePlan_ += dt;
    const bool moved = glm::distance(target_, plannedFor_) > settings_.replanDistance;
    if (!(route_.empty() && sincePlan_ >= settings_.replanInterval) &&
        !(moved && sincePlan_ >= settings_.replanInterval))
        return;
    const physics::Pose pose = world_.bodyPose(vehicle_.chassis());
    const int lane =
        planner_.laneFor(pose.position, pose.rotation * glm::vec3(0, 0, 1), settings_.laneSearch);
    sincePlan_ = 0.0f;
    plannedFor_ = target_;
    next_ = 0;
    if (lane < 0 || !planner_.plan(pose.position, lane, target_, route_)) route_.clear();
}

bool PoliceDriver::targetInReach() const {
    const physics::Pose pose = world_.bodyPose(vehicle_.chassis());
    const glm::vec3 eye = pose.transformPoint(glm::vec3(0, settings_.sensorHeight + 0.5f, 0));
    if (glm::distance(flat(eye), flat(target_)) > settings_.pursueRange) return false;
    physics::QueryFilter filter;
    filter.ignoreBody = vehicle_.chassis();
    filter.triggers = physics::TriggerInteraction::Ignore;
    physics::RaycastHit hit;
    const glm::vec3 aim = target_ + glm::vec3(0, 0.5f, 0);
    if (!world_.linecast(eye, aim, hit, filter)) return true;
    return !(targetBody_ == physics::BodyId{}) && hit.body == targetBody_;
}

glm::vec3 PoliceDriver::lookAheadPoint(float distance) {
    const physics::Pose pose = world_.bodyPose(vehicle_.chassis());
    glm::vec3 from = flat(pose.position);
    for (std::size_t i = next_; i < route_.size(); ++i) {
        const glm::vec3 to = flat(route_[i]);
        const float d = glm::distance(from, to);
        if (d >= distance) return from + (to - from) * (distance / d);
        distance -= d;
        // Aiming far past a sharp corner would cut it (into the buildings on it): look only a step
        // beyond the corner.
        if (i + 1 < route_.size() && turnBetween(to - from, flat(route_[i + 1]) - to) > 0.5f)
            distance = std::min(distance, 1.5f);
        from = to;
    }
    return from;
}

float PoliceDriver::cornerLimit() const {
    const physics::Pose pose = world_.bodyPose(vehicle_.chassis());
    float limit = settings_.topSpeed;
    float travelled = 0.0f;
    glm::vec3 from = flat(pose.position);
    glm::vec3 heading = flat(pose.rotation * glm::vec3(0, 0, 1));
    // The corners within the next 80 m: each caps the speed now by what braking can shed before it.
    for (std::size_t i = next_; i < route_.size() && travelled < 80.0f; ++i) {
        const glm::vec3 to = flat(route_[i]);
        const glm::vec3 leg = to - from;
        const float length = glm::length(leg);
        if (length < 0.5f) continue;
        const float turn = turnBetween(heading, leg);
        if (turn > 0.3f) {
            const float at = settings_.cornerSpeed * std::clamp(1.5f - turn / 3.14159265f, 0.5f, 1.5f);
            limit = std::min(limit, std::sqrt(at * at + 2.0f * settings_.braking * travelled));
        }
        travelled += length;
        heading = leg;
        from = to;
    }
    return limit;
}

glm::vec3 PoliceDriver::detourSide(const glm::vec3& p) const {
    if (detourFrom_ < 0) return glm::vec3(0.0f);
    const glm::vec3 across = flat(onLane(detourLane_, p) - onLane(detourFrom_, p));
    const float length = glm::length(across);
    return length > 1e-3f ? across / length : glm::vec3(0.0f);
}

glm::vec3 PoliceDriver::toLane(int lane, const glm::vec3& p) const {
    return flat(onLane(lane, p) - p);
}

glm::vec3 PoliceDriver::onLane(int lane, const glm::vec3& p) const {
    const Lane& l = graph_.lanes[lane];
    const glm::vec3 d = l.direction();
    glm::vec3 on = l.start + d * glm::dot(p - l.start, d);
    on.y = p.y;
    return on;
}

float PoliceDriver::senseAhead(float range, const glm::vec3& shift, bool& movable) {
    const physics::Pose pose = world_.bodyPose(vehicle_.chassis());
    // Level with the road whatever the car's pitch: squatting as it speeds up, a ray along the
    // body would pass over a car ahead.
    glm::vec3 forward = flat(pose.rotation * glm::vec3(0, 0, 1));
    if (glm::length(forward) < 1.0e-3f) return range;
    forward = glm::normalize(forward);
    physics::QueryFilter filter;
    filter.ignoreBody = vehicle_.chassis();
    filter.triggers = physics::TriggerInteraction::Ignore;
    movable = false;
    float nearest = range;
    // One ray from each front corner, so what stands half in the way is seen too.
    for (const float side : {-settings_.sensorSpread, settings_.sensorSpread}) {
        const glm::vec3 origin =
            pose.transformPoint(glm::vec3(side, settings_.sensorHeight, settings_.frontReach)) + shift;
        physics::RaycastHit hit;
        if (!world_.raycast(physics::Ray{origin, forward, range}, hit, filter)) continue;
        // The target is what it means to hit.
        if (!(targetBody_ == physics::BodyId{}) && hit.body == targetBody_) continue;
        if (hit.distance < nearest) {
            nearest = hit.distance;
            // Something that moves can be overtaken; a wall cannot.
            movable =
                !(hit.body == physics::BodyId{}) && world_.bodyType(hit.body) != physics::BodyType::Static;
        }
    }
    if (shift == glm::vec3(0.0f)) clearAhead_ = nearest;
    return nearest;
}

void PoliceDriver::drive(const glm::vec3& aim, float speed, float dt) {
    (void)dt;
    const physics::Pose pose = world_.bodyPose(vehicle_.chassis());
    const glm::vec3 local = glm::conjugate(pose.rotation) * (aim - pose.position);
    const float distance = std::max(glm::length(glm::vec2(local.x, local.z)), 1.0f);
    const float alpha = std::atan2(local.x, local.z);
    // Pure pursuit: the arc through the aim point, tangent to the car's heading.
    float steering = std::atan(2.0f * settings_.wheelbase * std::sin(alpha) / distance);
    steering = std::clamp(steering, -settings_.maxSteering, settings_.maxSteering);
    // Aim behind: turn hard and go slowly until it is in front.
    if (std::abs(alpha) > 1.6f) speed = std::min(speed, settings_.cornerSpeed * 0.6f);
    vehicle_.setSteering(steering);
    lastSteering_ = steering;

    const float v = vehicle_.forwardSpeed();
    const float error = speed - v;
    if (speed < 0.5f) {
        // Told to stand: hold it on the brakes (the tyres alone let it roll on).
        vehicle_.setEngineForce(0.0f);
        vehicle_.setBrake(settings_.brakeForce);
    } else if (error >= 0.0f) {
        vehicle_.setBrake(0.0f);
        vehicle_.setEngineForce(
            std::min(settings_.engineForce, error * settings_.engineForce * 0.5f + 400.0f));
    } else if (error > -1.0f) {
        vehicle_.setBrake(0.0f);
        vehicle_.setEngineForce(0.0f);
    } else {
        vehicle_.setEngineForce(0.0f);
        vehicle_.setBrake(std::min(settings_.brakeForce, -error * settings_.brakeForce * 0.5f));
    }
}

}  // namespace traffic::police
