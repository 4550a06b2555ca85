#include "traffic/helicopter/HelicopterController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/RaycastHit.h"
#include "engine/physics/scene/Rigidbody.h"

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
/// Within these of the orbit's radius and height it counts as circling.
constexpr float kCirclingRadiusBand = 3.0f;
constexpr float kCirclingHeightBand = 2.0f;
/// How hard the flight closes the gap to the circle and to the orbit's height, per second.
constexpr float kRadialGain = 0.4f;
constexpr float kHeightGain = 0.6f;
/// The headings tried, in order, when the way ahead is blocked (degrees off the wanted one).
constexpr std::array<float, 6> kDetours{35.0f, -35.0f, 70.0f, -70.0f, 105.0f, -105.0f};
/// The fastest the target is taken to move: a teleported player is not chased at 1000 m/s.
constexpr float kMaxTargetSpeed = 40.0f;
/// Stopping short of an obstacle: the room left in front of the look-ahead sphere, and the share of
/// the acceleration counted on for it (the rest steers).
constexpr float kStopMargin = 2.0f;
constexpr float kBrakingShare = 0.7f;
/// The gap the hull's sweep leaves in front of what it touches, metres.
constexpr float kSkin = 0.05f;
constexpr float kMaxYawRate = 120.0f;  // degrees per second
constexpr float kMaxPitch = 12.0f;     // degrees, nose down at full acceleration forward
constexpr float kMaxBank = 25.0f;      // degrees

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

glm::vec3 clampLength(const glm::vec3& v, float most) {
    const float length = glm::length(v);
    return length > most && length > 0.0f ? v * (most / length) : v;
}

glm::vec3 turnedAboutUp(const glm::vec3& v, float degrees) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

/// The signed difference b - a in (-180, 180].
float angleDifference(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float wrapDegrees(float degrees) {
    const float w = std::fmod(degrees, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
}

}  // namespace

void HelicopterController::onCreate() {
    body_ = node()->getComponent<engine::Rigidbody>();
}

void HelicopterController::onEnable() {
    // Every showing is a fresh flight from where the object stands, facing the way it was placed.
    velocity_ = glm::vec3(0.0f);
    targetVelocity_ = glm::vec3(0.0f);
    haveTargetPosition_ = false;
    yaw_ = wrapDegrees(node()->eulerAngles().y);
    phase_ = Phase::Approaching;
    warnedNoTarget_ = false;
    targetSearchWait_ = 0.0f;
}

void HelicopterController::onDisable() {
    phase_ = Phase::Idle;
}

void HelicopterController::physicsStep() {
    const float dt = engine::Time::fixedDeltaTime();
    if (dt <= 0.0f) return;
    const glm::vec3 position = node()->position();

    glm::vec3 desired(0.0f);
    if (engine::Node* t = currentTarget()) {
        const glm::vec3 targetPosition = t->position();
        targetVelocity_ = haveTargetPosition_
                              ? clampLength((targetPosition - lastTargetPosition_) / dt, kMaxTargetSpeed)
                              : glm::vec3(0.0f);
        lastTargetPosition_ = targetPosition;
        haveTargetPosition_ = true;
        desired = avoidObstacles(position, guidanceVelocity(position, targetPosition));
    } else if (!warnedNoTarget_) {
        engine::log::warn(
            "{}: HelicopterController has no target and no active node is tagged \"{}\": it hovers",
            node()->path(), targetTag);
        warnedNoTarget_ = true;
    }

    desired = keepStoppingDistance(position, desired);
    // The rotor tilts for the horizontal and the collective works the vertical: separate budgets,
    // so a climb never takes from the braking.
    const glm::vec3 wanted = desired - velocity_;
    const glm::vec3 change = clampLength(flat(wanted), acceleration * dt) +
                             kUp * std::clamp(wanted.y, -acceleration * dt, acceleration * dt);
    velocity_ += change;
    const glm::vec3 next = slide(position, velocity_ * dt);
    moveTo(next, attitude(change / dt, dt));
    if (engine::Node* t = target.get()) updatePhase(next, t->position());
}

glm::vec3 HelicopterController::guidanceVelocity(const glm::vec3& position,
                                                 const glm::vec3& targetPosition) const {
    const glm::vec3 centre = targetPosition + kUp * orbitHeight;
    const glm::vec3 offset = flat(position - centre);
    const float distance = glm::length(offset);
    // Straight over the centre any way out will do; this one is the same on every run.
    const glm::vec3 outward = distance > 1e-3f ? offset / distance : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 along = clockwise ? glm::cross(outward, kUp) : glm::cross(kUp, outward);

    // Close the gap to the circle; near it, more and more of the speed goes round it.
    const float radial = std::clamp(kRadialGain * (distance - orbitRadius), -cruiseSpeed, cruiseSpeed);
    const float roundShare = std::clamp(2.0f - distance / std::max(orbitRadius, 1.0f), 0.0f, 1.0f);
    glm::vec3 horizontal = clampLength(-outward * radial + along * (orbitSpeed * roundShare), cruiseSpeed);
    horizontal += flat(targetVelocity_);

    const float vertical = std::clamp(kHeightGain * (centre.y - position.y), -descentRate, climbRate);
    return horizontal + kUp * vertical;
}

glm::vec3 HelicopterController::avoidObstacles(const glm::vec3& position, glm::vec3 desired) const {
    const float speed = glm::length(desired);
    if (speed > 0.5f) {
        const float reach = std::max(minLookAhead, glm::length(velocity_) * lookAheadTime);
        float hit = 0.0f;
        const glm::vec3 heading = flat(desired);
        if (!pathClear(position, desired / speed, reach, hit)) {
            float flatHit = 0.0f;
            const float headingSpeed = glm::length(heading);
            if (desired.y < 0.0f && headingSpeed > 0.5f &&
                pathClear(position, heading / headingSpeed, reach, flatHit)) {
                // Only the way down is blocked (a roof under the descent): hold the height.
                desired.y = 0.0f;
            } else {
                // Something stands in the way: climb, and take the first heading round it that is
                // clear, or slow down before it while climbing over.
                desired.y = std::max(desired.y, climbRate);
                bool detoured = false;
                if (headingSpeed > 0.5f) {
                    const glm::vec3 ahead = heading / headingSpeed;
                    for (float detour : kDetours) {
                        float detourHit = 0.0f;
                        const glm::vec3 way = turnedAboutUp(ahead, detour);
                        if (pathClear(position, way, reach, detourHit)) {
                            desired = way * headingSpeed + kUp * desired.y;
                            detoured = true;
                            break;
                        }
                    }
                }
                if (!detoured) {
                    const float room = std::clamp((hit - clearance) / reach, 0.0f, 1.0f);
                    desired = heading * room + kUp * desired.y;
                }
            }
        }
    }
    // Keep clear of whatever is underneath (a roof crossed on the way).
    float below = 0.0f;
    if (!pathClear(position, -kUp, floorClearance, below))
        desired.y = std::max(desired.y, climbRate * (1.0f - below / floorClearance));
    return desired;
}

glm::vec3 HelicopterController::keepStoppingDistance(const glm::vec3& position, glm::vec3 desired) const {
    // Whatever the detours asked for, the flight as it goes now must be able to stop short of
    // what lies along it: the speed towards it is held to what the brakes can take off in the room.
    const glm::vec3 heading = flat(velocity_);
    const float speed = glm::length(heading);
    if (speed < 0.5f) return desired;
    const glm::vec3 along = heading / speed;
    const float stopping = speed * speed / (2.0f * acceleration);
    float hit = 0.0f;
    if (pathClear(position, along, stopping + minLookAhead, hit)) return desired;
    const float room = std::max(hit - kStopMargin, 0.0f);
    const float safeSpeed = std::sqrt(2.0f * acceleration * kBrakingShare * room);
    const float towards = glm::dot(desired, along);
    if (towards > safeSpeed) desired -= along * (towards - safeSpeed);
    return desired;
}

glm::vec3 HelicopterController::slide(glm::vec3 position, glm::vec3 move) {
    // The step's move swept with the hull: what it would touch it slides along instead, and the
    // velocity into the surface is dropped. Two passes settle a corner.
    engine::PhysicsService* physics = runtime()->service<engine::PhysicsService>();
    if (!physics) return position + move;
    engine::QueryOptions options;
    options.triggers = engine::QueryTriggerInteraction::Ignore;
    options.ignoreSubtree = node();
    for (int pass = 0; pass < 2; ++pass) {
        const float length = glm::length(move);
        if (length < 1e-5f) return position;
        const glm::vec3 direction = move / length;
        engine::RaycastHit hit;
        if (!physics->sphereCast(position, hullRadius, direction, length, hit, options))
            return position + move;
        const float allowed = std::max(hit.distance - kSkin, 0.0f);
        position += direction * allowed;
        move = direction * (length - allowed);
        move -= hit.normal * std::min(glm::dot(move, hit.normal), 0.0f);
        velocity_ -= hit.normal * std::min(glm::dot(velocity_, hit.normal), 0.0f);
    }
    return position;
}

bool HelicopterController::pathClear(const glm::vec3& from, const glm::vec3& direction, float distance,
                                     float& hitDistance) const {
    engine::PhysicsService* physics = runtime()->service<engine::PhysicsService>();
    if (!physics) return true;
    engine::QueryOptions options;
    options.triggers = engine::QueryTriggerInteraction::Ignore;
    options.ignoreSubtree = node();
    engine::RaycastHit hit;
    if (!physics->sphereCast(from, clearance, direction, distance, hit, options)) return true;
    hitDistance = hit.distance;
    return false;
}

glm::quat HelicopterController::attitude(const glm::vec3& accelerationNow, float dt) {
    // Nose along the flight; while hovering it keeps its heading.
    const glm::vec3 heading = flat(velocity_);
    if (glm::length(heading) > 1.0f) {
        const float wanted = glm::degrees(std::atan2(heading.x, heading.z));
        const float turn = std::clamp(angleDifference(yaw_, wanted), -kMaxYawRate * dt, kMaxYawRate * dt);
        yaw_ = wrapDegrees(yaw_ + turn);
    }
    // Lean into the acceleration: nose down to speed up, bank into turns.
    const glm::quat facing = engine::quatFromEuler(glm::vec3(0.0f, yaw_, 0.0f));
    const glm::vec3 local = glm::inverse(facing) * flat(accelerationNow);
    const float scale = acceleration > 0.0f ? 1.0f / acceleration : 0.0f;
    const float pitch = std::clamp(local.z * scale, -1.0f, 1.0f) * kMaxPitch;
    const float bank = std::clamp(-local.x * scale, -1.0f, 1.0f) * kMaxBank;
    return engine::quatFromEuler(glm::vec3(pitch, yaw_, bank));
}

void HelicopterController::moveTo(const glm::vec3& position, const glm::quat& rotation) {
    engine::Rigidbody* body = body_.get();
    if (body && body->inWorld() && body->isKinematic()) {
        body->MovePosition(position);
        body->MoveRotation(rotation);
    } else {
        node()->setPositionAndRotation(position, rotation);
    }
}

void HelicopterController::updatePhase(const glm::vec3& position, const glm::vec3& targetPosition) {
    const float radius = glm::length(flat(position - targetPosition));
    const float height = position.y - targetPosition.y;
    const bool onOrbit = std::abs(radius - orbitRadius) <= kCirclingRadiusBand &&
                         std::abs(height - orbitHeight) <= kCirclingHeightBand;
    phase_ = onOrbit ? Phase::Circling : Phase::Approaching;
}

engine::Node* HelicopterController::currentTarget() {
    if (engine::Node* t = target.get()) return t;
    targetSearchWait_ -= engine::Time::fixedDeltaTime();
    if (targetTag.empty() || targetSearchWait_ > 0.0f) return nullptr;
    targetSearchWait_ = 1.0f;
    target = runtime() ? runtime()->findWithTag(targetTag) : nullptr;
    if (target) warnedNoTarget_ = false;
    return target.get();
}

void HelicopterController::afterPhysicsStep() {
    aimSearchlight();
}

void HelicopterController::update() {
    const float dt = engine::Time::deltaTime();
    if (engine::Node* rotor = mainRotor.get()) {
        mainRotorAngle_ = wrapDegrees(mainRotorAngle_ + mainRotorSpeed * dt);
        rotor->setLocalRotation(glm::angleAxis(glm::radians(mainRotorAngle_), kUp));
    }
    if (engine::Node* rotor = tailRotor.get()) {
        tailRotorAngle_ = wrapDegrees(tailRotorAngle_ + tailRotorSpeed * dt);
        rotor->setLocalRotation(glm::angleAxis(glm::radians(tailRotorAngle_), glm::vec3(1.0f, 0.0f, 0.0f)));
    }
}

void HelicopterController::afterUpdate() {
    // The target moved in this frame's updates: keep the light on where it is now.
    aimSearchlight();
}

void HelicopterController::aimSearchlight() {
    engine::Node* light = searchlight.get();
    engine::Node* t = target.get();
    if (!light || !t) return;
    const glm::vec3 toTarget = t->position() - light->position();
    const float distance = glm::length(toTarget);
    if (distance < 1e-3f) return;
    const glm::vec3 direction = toTarget / distance;
    // Looking straight down, the helicopter's heading gives the light its up.
    const glm::vec3 up = std::abs(direction.y) > 0.999f ? node()->forward() : kUp;
    light->setRotation(engine::lookRotation(direction, up));
    if (engine::Node* cone = beam.get()) cone->setLocalScale(glm::vec3(std::min(distance, beamMaxLength)));
}

void HelicopterController::describe(engine::Schema<HelicopterController>& s) {
    s.field("target", &HelicopterController::target)
        .field("targetTag", &HelicopterController::targetTag)
        .field("orbitHeight", &HelicopterController::orbitHeight)
        .field("orbitRadius", &HelicopterController::orbitRadius)
        .field("orbitSpeed", &HelicopterController::orbitSpeed)
        .field("cruiseSpeed", &HelicopterController::cruiseSpeed)
        .field("climbRate", &HelicopterController::climbRate)
        .field("descentRate", &HelicopterController::descentRate)
        .field("acceleration", &HelicopterController::acceleration)
        .field("hullRadius", &HelicopterController::hullRadius)
        .field("clearance", &HelicopterController::clearance)
        .field("lookAheadTime", &HelicopterController::lookAheadTime)
        .field("minLookAhead", &HelicopterController::minLookAhead)
        .field("floorClearance", &HelicopterController::floorClearance)
        .field("clockwise", &HelicopterController::clockwise)
        .field("mainRotor", &HelicopterController::mainRotor)
        .field("tailRotor", &HelicopterController::tailRotor)
        .field("mainRotorSpeed", &HelicopterController::mainRotorSpeed)
        .field("tailRotorSpeed", &HelicopterController::tailRotorSpeed)
        .field("searchlight", &HelicopterController::searchlight)
        .field("beam", &HelicopterController::beam)
        .field("beamMaxLength", &HelicopterController::beamMaxLength);
}
