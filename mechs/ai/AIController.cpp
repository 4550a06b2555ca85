/*
 * Pilots a mech by choosing between patrol and combat on each input update, then driving the legs
 * towards moveTargetPosition and handling the evasive jump. Patrol and Combat only set that
 * target, the aim and the trigger; drive turns the target into motor inputs along the navigation
 * path. Combat starts after a short delay, set off by the torso facing the target or by a hit, and
 * ends when the target is lost. Damage events arrive in between and leave hardHit_ behind for
 * evadeByAir to use on the next update.
 */
#include "mechs/ai/AIController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "combat/triggerables/TriggerablesManager.h"
#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavigationService.h"
#include "mechs/RigidbodyCharacterController.h"
#include "mechs/ai/CombatZone.h"
#include "mechs/ai/CoverPoint.h"
#include "mechs/ai/PatrolRoute.h"
#include "mechs/ai/WeaponsTargetSelector.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::Mechs {

namespace {

// Degrees off the torso's forward within which a target starts a fight; a hit starts one at any
// angle.
constexpr float kEngageAngle = 45.0f;
constexpr float kFireAngle = 15.0f;
constexpr float kCombatDelay = 0.5f;
constexpr float kReachDistance = 2.0f;
// Used twice in a flanking move, towards the mech and sideways, so the point lies about 71 units
// from the target before clamping.
constexpr float kFlankDistance = 50.0f;
constexpr engine::nav::AgentKind kMech = engine::nav::AgentKind::Mech;

/// Angle in degrees between two directions; 0 when either is zero.
float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

glm::vec3 normalizedOrZero(const glm::vec3& v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : glm::vec3(0.0f);
}

}  // namespace

float AIController::now() {
    return static_cast<float>(engine::Time::time());
}

void AIController::SetVehicle(Vehicle* vehicle) {
    // Must run before the base call, while triggerablesManager still refers to the vehicle being
    // left, so its weapons do not go on firing.
    if (triggerablesManager) triggerablesManager->StopTriggeringAll();
    MechInput::SetVehicle(vehicle);
}

// Binds the pilot to the vehicle's parts. The motor and the torso gimbal are required; the trigger
// manager and the target selector may be missing, and their uses are guarded by null checks.
bool AIController::Initialize(Vehicle* vehicle) {
    if (!MechInput::Initialize(vehicle)) return false;
    engine::Node& root = *vehicle->node();
    characterController =
        engine::Ref<RigidbodyCharacterController>(root.getComponent<RigidbodyCharacterController>());
    torsoGimbal.bind(root);
    triggerablesManager =
        engine::Ref<TriggerablesManager>(root.getComponentInChildren<TriggerablesManager>(true));
    weapons = engine::Ref<Radar::TargetSelector>(weaponsTargetSelector(*vehicle));
    if (!characterController || !torsoGimbal) return false;
    // Starts with the mech's own position as the goal, so it has nowhere to go until Patrol or
    // Combat picks a target.
    moveTargetPosition = root.position();
    std::vector<Damageable*> damageables;
    root.getComponentsInChildren(damageables, true);
    parts_.clear();
    for (Damageable* d : damageables) {
        parts_.emplace_back(d);
        d->onDamaged.connect(
            [this, d](float damage, glm::vec3, HealthModifierType*, engine::Node*) { onDamaged(*d, damage); },
            id());
    }
    return true;
}

// The motor stores its inputs, so they are zeroed here rather than just no longer sent. Dropping
// the jump and the pending hit keeps an old evasion from resuming when input returns.
void AIController::DisableInput() {
    inputEnabled = false;
    if (characterController) {
        characterController->SetMovementInputs(glm::vec3(0.0f));
        characterController->SetRotationInputs(glm::vec3(0.0f));
        characterController->DeactivateJetpack();
    }
    jumpStartedAt_ = -1.0f;
    hardHit_ = false;
}

bool AIController::HasTarget() const {
    return weapons && weapons->SelectedTarget() != nullptr;
}

// The bounds' centre is in the target node's space and is converted to world space. No target
// gives the world origin, which looks like a real position, so check HasTarget first.
glm::vec3 AIController::TargetAimPoint() const {
    const Radar::Trackable* t = weapons ? weapons->SelectedTarget() : nullptr;
    if (!t) return glm::vec3(0.0f);
    return t->node()->transformPoint(t->TrackingBounds().center);
}

void AIController::InputUpdate() {
    // The input may be switched on before any vehicle is bound, or outlive the mech's parts.
    if (!characterController || !torsoGimbal) return;
    if (!HasTarget()) {
        Patrol();
    } else if (isCombat) {
        Combat();
    } else if (combatDelayed) {
        Patrol();
    } else {
        // The engage test uses the torso's facing, not the legs', since the two can point
        // different ways. Once isCombat is set the angle is no longer tested.
        const engine::Node* pivot = torsoGimbal.horizontalPivot();
        const glm::vec3 toTarget = TargetAimPoint() - pivot->position();
        if (angleBetween(pivot->forward(), toTarget) < kEngageAngle) {
            startCombatDelay();
            Combat();
        } else {
            Patrol();
        }
    }
    drive();
    evadeByAir();
}

void AIController::drive() {
    RigidbodyCharacterController& motor = *characterController;
    const engine::Node& body = *motor.node();
    glm::vec3 steer =
        path_.steerPoint(engine::NavigationService::currentMesh(kMech), body.position(), moveTargetPosition);
    // Flattened to the body's height, so slopes and steps on the path do not shorten the
    // horizontal direction.
    steer.y = body.position().y;
    const glm::vec3 difference = steer - body.position();
    const glm::vec3 m = normalizedOrZero(body.inverseTransformDirection(difference));
    const glm::vec3 h =
        normalizedOrZero(torsoGimbal.horizontalPivot()->inverseTransformDirection(difference));
    float turn = 0.0f;
    if (glm::length(m) > 0.01f) {
        // A point behind the torso is walked to backwards, so the legs turn the short way.
        const glm::vec3 f = h.z < -0.01f ? -m : m;
        // The signed angle to the point in radians, times a gain of 10. A point square to the
        // right gives about 15.7; one straight behind both torso and legs is flipped to the front
        // and gives 0, so the mech backs up without turning.
        turn = std::atan2(f.x, f.z) * 10.0f;
    }
    motor.SetRotationInputs({0.0f, turn, 0.0f});
    motor.SetReversing(true);
    motor.SetMovementInputs(m);
}

void AIController::startCombatDelay() {
    startSequence(CombatDelay());
}

engine::Sequence AIController::CombatDelay() {
    combatDelayed = true;
    co_await engine::wait(kCombatDelay);
    combatDelayed = false;
    // The target can be lost during the wait. The flag is cleared first either way, so a later
    // sighting or hit can start a new delay.
    if (HasTarget()) {
        beginPhases();
        isCombat = true;
    }
}

// Opens a fight in the attack phase with a fresh timer and a new place to move to.
void AIController::beginPhases() {
    attacking = true;
    nextCombatTime = attackTime;
    combatStateStartTime = now();
    GetNewCombatMoveTarget();
}

void AIController::onDamaged(const Damageable& part, float damage) {
    // Hits are summed over a short window: a burst of small rounds hurts as much as one shell.
    constexpr float kBurstWindow = 1.0f;
    const float t = now();
    // The window runs from the first hit of a burst, not from the latest one. With hardHitFraction
    // at 0.3, hits of 10, 10 and 12 on parts of capacity 100 within one second add up to 0.32 and
    // count as a hard hit.
    if (t - burstStartedAt_ > kBurstWindow) {
        burstStartedAt_ = t;
        burstFraction_ = 0.0f;
    }
    if (part.HealthCapacity() > 0.0f) burstFraction_ += damage / part.HealthCapacity();
    if (burstFraction_ >= hardHitFraction) {
        hardHit_ = true;
        // Starting again from zero means the same damage cannot trigger a second hard hit.
        burstFraction_ = 0.0f;
    }
    OnHit();
}

// Health of the worst surviving part, so one badly hurt part is enough to send the mech to cover.
// It is 1 when no parts remain.
float AIController::HealthFraction() const {
    float lowest = 1.0f;
    for (const engine::Ref<Damageable>& part : parts_)
        if (const Damageable* d = part.get()) lowest = std::min(lowest, d->CurrentHealthFraction());
    return lowest;
}

// Runs the evasive jump over several updates. jumpStartedAt_ is the jump's time, or negative when
// none is under way. With jetpackSeconds at 1, thrust is requested from 0.25 s to 1.25 s after the
// jump while airborne, then switched off.
void AIController::evadeByAir() {
    RigidbodyCharacterController& motor = *characterController;
    const float t = now();
    if (hardHit_ && t >= jumpReadyAt_ && motor.CanJump()) {
        motor.Jump();
        jumpStartedAt_ = t;
        jumpReadyAt_ = t + jumpCooldown;
    }
    // Dropped even when no jump was possible, so a hit taken during the cooldown does not cause a
    // late jump once it ends.
    hardHit_ = false;
    if (jumpStartedAt_ < 0.0f) return;
    // The jetpack lifts once the jump has left the ground, as a pilot holding the button would.
    constexpr float kLiftOff = 0.25f;
    const float since = t - jumpStartedAt_;
    if (since >= kLiftOff + jetpackSeconds) {
        motor.DeactivateJetpack();
        jumpStartedAt_ = -1.0f;
    } else if (since >= kLiftOff && !motor.Grounded()) {
        motor.ActivateJetpack();
    }
}

bool AIController::takeCover() {
    const float t = now();
    // While a cover spell lasts, true is returned without touching the move target, so the mech
    // stays at its cover after arriving there.
    if (t < coverUntil_) return true;
    engine::NavigationService* nav = runtime()->service<engine::NavigationService>();
    if (!nav || t < coverReadyAt_ || HealthFraction() >= coverHealthFraction) return false;
    const glm::vec3 self = characterController->node()->position();
    const std::optional<glm::vec3> cover = findCoverPoint(*nav, self, TargetAimPoint());
    // A point outside the combat zone is no cover to take: the zone keeps the fight together.
    if (!cover || (combatZone && glm::distance(combatZone->ClampToBounds(*cover, self), *cover) > 0.5f))
        return false;
    moveTargetPosition = *cover;
    coverUntil_ = t + coverSeconds;
    // The cooldown counts from the end of the spell: taken at 100 s with 6 s of cover and 10 s of
    // cooldown, cover ends at 106 s and is available again at 116 s.
    coverReadyAt_ = coverUntil_ + coverCooldown;
    return true;
}

void AIController::OnHit() {
    // A hit starts the fight without the angle test, so a mech shot from behind responds if it has
    // a target selected.
    if (!isCombat && HasTarget() && !combatDelayed) startCombatDelay();
}

void AIController::OnCombatBegin() {
    beginPhases();
}

void AIController::Combat() {
    if (combatDelayed) return;
    if (!isCombat) beginPhases();
    const glm::vec3 aim = TargetAimPoint();
    LookAtPosition(aim);
    // Aimed means the guns' pivot points at the target; measured from the mech's feet instead, a
    // target within about 20 m always reads as too far off to fire at.
    const engine::Node* vertical = torsoGimbal.verticalPivot();
    const glm::vec3 toAim = aim - vertical->position();
    // Fires only in the attack phase and on aim. Triggering starts once and is left running;
    // losing the aim or entering the evade phase stops it.
    if (attacking && angleBetween(vertical->forward(), toAim) < kFireAngle) {
        if (triggerablesManager && !triggerablesManager->IsTriggering(0))
            triggerablesManager->StartTriggeringAtIndex(0);
    } else if (triggerablesManager) {
        triggerablesManager->StopTriggeringAll();
    }
    const float t = now();
    // Attack and evade phases alternate, each with its own length; aiming and moving go on through
    // both.
    if (t - combatStateStartTime > nextCombatTime) {
        attacking = !attacking;
        combatStateStartTime = t;
        nextCombatTime = attacking ? attackTime : evadeTime;
    }
    // Hurt, it leaves for cover at once rather than at the end of the current move.
    const bool coverDue = !TakingCover() && now() >= coverReadyAt_ && HealthFraction() < coverHealthFraction;
    if (arrived() || coverDue) GetNewCombatMoveTarget();
    isCombat = true;
}

void AIController::GetNewCombatMoveTarget() {
    if (takeCover()) return;
    const glm::vec3 self = characterController->node()->position();
    const glm::vec3 a = TargetAimPoint();
    const glm::vec3 d = normalizedOrZero(self - a);
    // A draw of -1 gives side -1 and a draw of 0 gives 1: a quarter turn to one side or the other.
    const int side = engine::Random::range(-1, 1) * 2 + 1;
    const glm::vec3 sideways =
        glm::angleAxis(glm::radians(90.0f * static_cast<float>(side)), glm::vec3(0, 1, 0)) * d;
    // With the target at the origin and the mech at (0, 0, 100), d is (0, 0, 1) and the goal is
    // (50, 0, 50) or (-50, 0, 50). It is clamped to the zone first and then projected, so the
    // navigation mesh has the last word.
    const glm::vec3 p = a + d * kFlankDistance + sideways * kFlankDistance;
    moveTargetPosition = engine::NavigationService::projectOntoMesh(
        kMech, combatZone ? combatZone->ClampToBounds(p, self) : p);
}

void AIController::Patrol() {
    const PatrolRoute* route = patrolRoute.get();
    const bool hasWaypoints = route && !route->Waypoints().empty();
    if (hasWaypoints) {
        // The index can be stale if the route was swapped for a shorter one, so it starts over
        // instead of reading past the end.
        if (waypointIndex < 0 || waypointIndex >= static_cast<int>(route->Waypoints().size()))
            waypointIndex = 0;
        const engine::Node* waypoint = route->Waypoints()[static_cast<std::size_t>(waypointIndex)].get();
        // A waypoint that is gone leaves the mech standing where it is.
        moveTargetPosition = waypoint
                                 ? engine::NavigationService::projectOntoMesh(kMech, waypoint->position())
                                 : characterController->node()->position();
    } else {
        moveTargetPosition = characterController->node()->position();
    }
    glm::vec3 look = moveTargetPosition;
    // Looks ahead at the torso's own height, so the guns are not dipped towards a waypoint on the
    // ground.
    look.y = torsoGimbal.horizontalPivot()->position().y;
    LookAtPosition(look);
    if (triggerablesManager) triggerablesManager->StopTriggeringAll();
    if (hasWaypoints && arrived()) NextWaypoint();
    // A target found again later must pass the engage test or land a hit, and wait out the delay,
    // before combat resumes.
    isCombat = false;
}

void AIController::NextWaypoint() {
    const int count = patrolRoute ? static_cast<int>(patrolRoute->Waypoints().size()) : 0;
    // Wraps round: with three waypoints the index goes 0, 1, 2, 0. An empty or missing route gives
    // 0 and avoids a modulo by zero.
    waypointIndex = count > 0 ? (waypointIndex + 1) % count : 0;
}

bool AIController::ReachedTargetPosition() const {
    const glm::vec3 p = characterController->node()->position();
    // Height is ignored, so a goal above or below the mech's origin still counts as reached.
    const glm::vec3 target(moveTargetPosition.x, p.y, moveTargetPosition.z);
    return glm::distance(target, p) < kReachDistance;
}

bool AIController::arrived() const {
    // The end of a path that cannot reach the goal counts as arrival; otherwise the mech would
    // stand there and never choose another goal.
    return ReachedTargetPosition() || path_.atUnreachableEnd(characterController->node()->position());
}

void AIController::LookAtPosition(glm::vec3 position) {
    const glm::vec3 inHorizontal = torsoGimbal.horizontalPivot()->inverseTransformPoint(position);
    const glm::vec3 inVertical = torsoGimbal.verticalPivot()->inverseTransformPoint(position);
    const float yaw = std::atan2(inHorizontal.x, inHorizontal.z);
    const float pitch = std::atan2(inVertical.y, inVertical.z);
    const float horizontal = yaw * 10.0f;
    // Pitch waits until the yaw error is within 0.05 radians, about 3 degrees. At 0.1 radians off,
    // the horizontal input is 1 and the vertical 0; once lined up, a target above gives a negative
    // vertical input.
    const float vertical = std::fabs(horizontal) > 0.5f ? 0.0f : pitch * -10.0f;
    torsoGimbal.SetRotationInputs(horizontal, vertical);
}

void AIController::describe(engine::Schema<AIController>& s) {
    s.base<MechInput>();
    // Level references and tuning values are registered here; running state such as waypointIndex
    // and isCombat is not.
    s.field("patrolRoute", &AIController::patrolRoute);
    s.field("attackTime", &AIController::attackTime);
    s.field("evadeTime", &AIController::evadeTime);
    s.field("combatZone", &AIController::combatZone);
    s.field("coverHealthFraction", &AIController::coverHealthFraction);
    s.field("coverSeconds", &AIController::coverSeconds);
    s.field("coverCooldown", &AIController::coverCooldown);
    s.field("hardHitFraction", &AIController::hardHitFraction);
    s.field("jetpackSeconds", &AIController::jetpackSeconds);
    s.field("jumpCooldown", &AIController::jumpCooldown);
    s.operation("OnCombatBegin", &AIController::OnCombatBegin);
}

}  // namespace Halden::Skirmish::Mechs
