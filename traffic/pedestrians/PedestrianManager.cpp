/*
 * Fills the streets round the player with walkers from a fixed pool of nodes, whose slots take
 * agents in a crowd and give them back. Each frame, present people first decide where to go from
 * their mood, then the crowd moves the agents in one pass, the nodes are posed from the agents,
 * crossings in use are marked, and people are removed or brought in. The crowd owns position and
 * velocity; a Person holds the intentions. The pool must be built before anyone can be spawned.
 * Crossings come with a signal source that decides who waits at the kerb.
 */
#include "traffic/pedestrians/PedestrianManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/Layers.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/Physics.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "traffic/RoadGraphFile.h"
#include "traffic/TrafficManager.h"
#include "traffic/pedestrians/PedestrianController.h"

namespace traffic::pedestrians {

namespace {

using engine::nav::AgentKind;
using engine::nav::AreaType;

// Feeds the crowd walker, the fallback capsule and the reach of the kerb and bump checks, so a
// change shifts steering and physics together.
constexpr float kRadius = 0.35f;
constexpr float kHeight = 1.8f;
/// A destination this close (metres, on the ground plane) is reached.
constexpr float kArrived = 0.8f;
/// How far ahead of a walker a crossing is looked for (metres beyond its radius).
constexpr float kKerbLookAhead = 0.45f;
/// Someone this close to a crossing's strip counts as on it.
constexpr float kOnCrossingMargin = 0.5f;
// Length of a flee leg before the mesh shortens it. A new leg is chosen after kFleeReplan seconds
// or within 1.5 m of the end, whichever comes first.
constexpr float kFleeDistance = 14.0f;
constexpr float kFleeReplan = 1.0f;  ///< s between fresh flee points
// A walker held below 0.1 m/s for longer than this gives up its destination for a new one.
constexpr float kStuckSeconds = 8.0f;
constexpr float kKnockDownSpeed = 4.0f;  ///< m/s of a body walking into a person
// Slower bodies are ignored. From here up to kKnockDownSpeed a body shoves the person aside; from
// that speed on it also knocks them down.
constexpr float kPushSpeed = 0.3f;
constexpr float kDownSeconds = 3.0f;
constexpr int kBumpCheckEvery = 4;  ///< frames between one person's checks for bodies walking into it
constexpr float kShopFrontReach = 2.5f;
constexpr float kSpawnEvery = 0.2f;  ///< s between people coming in
constexpr float kPlayerSearchEvery = 1.0f;

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(flat(a - b));
}

// Rotates on the ground plane from +x towards +z: (1,0,0) turned by 90 degrees gives (0,0,1). The
// result has no height, and keeps the length of a flat input.
glm::vec3 turned(const glm::vec3& dir, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {dir.x * c - dir.z * s, 0.0f, dir.x * s + dir.z * c};
}

// Where a walk may begin or end; walkable() refuses points that snap to another area type.
bool walkableArea(AreaType area) {
    return area == AreaType::Ground || area == AreaType::Pavement;
}

}  // namespace

// One pool slot. The node is kept for reuse while the slot is empty; `agent` alone tells whether
// the person is in the level, and it must be at least 0 before the crowd is asked about it.
struct PedestrianManager::Person {
    engine::Node* node = nullptr;
    PedestrianController* controller = nullptr;
    engine::anim::Animator* animator = nullptr;
    int agent = -1;  ///< slot in the crowd; -1 while not in the level
    Mood mood = Mood::Walking;
    // Goal of the calm walk. Fleeing steers the agent without touching this, so the walk can
    // resume from it after a wait or a fall.
    glm::vec3 destination{0.0f};
    float speed = 1.3f;       ///< this person's walking pace
    float timer = 0.0f;       ///< idling, lying down or until the next flee point
    float stuck = 0.0f;       ///< seconds walking without getting anywhere
    int waitingAt = -1;       ///< the crossing waited at
    float yaw = 0.0f;         ///< radians, about the vertical
    float lastSpeed = -1.0f;  ///< the animator's "Speed" as last set
};

// Constructor and destructor are defaulted here because persons_ holds Person, which is a complete
// type only from this point on.
PedestrianManager::PedestrianManager() = default;

PedestrianManager::~PedestrianManager() = default;

void PedestrianManager::onStart() {
    // One draw from the gameplay generator seeds a separate stream, so however many numbers the
    // pedestrians use, the gameplay sequence moves on by one.
    random_.reseed(engine::Random::gameplay().next());
    // Crossings handed over through setCrossings before the start take precedence over the road
    // file.
    if (crossings_.empty()) loadRoads();
    buildPool();
}

// Gives the agents back and hides the nodes. A shared crowd is touched only while the service it
// came from is still the registered one; otherwise crowd_ may point at something already gone.
void PedestrianManager::onDisable() {
    // A level switched off takes its people with it: the crowd is shared with the next level.
    if (!crowd_ || (crowd_ != ownCrowd_.get() && runtime()->service<engine::NavigationService>() != nav_))
        return;
    for (int i = 0; i < static_cast<int>(persons_.size()); ++i)
        despawn(i);
    // Makes the next keepDensity fill the level at once again instead of letting people trickle
    // in.
    filled_ = false;
}

void PedestrianManager::onDestroy() {
    // The service's crowd outlives the scene in play; when the service itself is gone, so is its crowd.
    if (!crowd_ || (crowd_ != ownCrowd_.get() && runtime()->service<engine::NavigationService>() != nav_))
        return;
    // Frees crowd slots only and leaves the nodes alone. After onDisable has despawned everyone
    // the agents are -1, so nothing is removed twice.
    for (Person& p : persons_) {
        if (p.agent >= 0) crowd_->remove(p.agent);
        p.agent = -1;
    }
}

// Looks among the siblings of this node for a TrafficManager with the same `roads` string whose
// flow already exists. One that has not built its flow yet is passed over, and loadRoads then
// reads the road file itself.
const TrafficFlow* PedestrianManager::levelTraffic() const {
    const engine::Node* level = node()->parent();
    if (!level) return nullptr;
    for (std::size_t i = 0; i < level->childCount(); ++i) {
        const auto* traffic = level->child(i)->getComponent<TrafficManager>();
        if (traffic && traffic->roads == roads && traffic->flow()) return traffic->flow();
    }
    return nullptr;
}

void PedestrianManager::loadRoads() {
    if (roads.empty()) return;
    // The level's traffic has read the same road file: walk by its lights.
    if (const TrafficFlow* traffic = levelTraffic()) {
        // Crossings are stored by index and signals_ asks for lights by the same index, so strips
        // and signals have to come from the same graph.
        roadsSignals_ = std::make_unique<FlowWalkSignals>(*traffic);
        setCrossings(crossingStrips(traffic->graph()), roadsSignals_.get());
        return;
    }
    const engine::ContentLibrary* library = runtime()->ambient<engine::ContentLibrary>();
    if (!library) return;
    RoadGraphRead read = loadRoadGraph((library->root() / roads).string());
    if (!read.graph) {
        engine::log::warn("PedestrianManager on '{}': no crossings from '{}': people keep to the pavements",
                          node()->name(), roads);
        return;
    }
    // A flow without cars, for the lights alone: the same cycles the traffic runs on.
    roadsFlow_ = std::make_unique<TrafficFlow>(std::move(*read.graph), 0, 0);
    // The signals are built on roadsFlow_, so that flow has to be kept for as long as they are
    // asked.
    roadsSignals_ = std::make_unique<FlowWalkSignals>(*roadsFlow_);
    setCrossings(crossingStrips(roadsFlow_->graph()), roadsSignals_.get());
}

// `signals` is kept as a plain pointer and must stay alive until it is replaced; null means nobody
// waits at a kerb. The waiting indices are cleared because they refer to the old list.
void PedestrianManager::setCrossings(std::vector<CrossingStrip> strips, const WalkSignals* signals) {
    crossings_ = std::move(strips);
    crossingUsed_.assign(crossings_.size(), 0);
    signals_ = signals;
    for (Person& p : persons_)
        p.waitingAt = -1;
}

// Answers from the marks of the last markCrossings pass, so it can be one frame old; an index
// outside the list counts as not in use.
bool PedestrianManager::crossingInUse(int crossing) const {
    return crossing >= 0 && crossing < static_cast<int>(crossingUsed_.size()) && crossingUsed_[crossing] != 0;
}

// Prefers the navigation service's pedestrian crowd and remembers the service, which onDisable and
// onDestroy compare against later. Without a service a private crowd the size of the pool is made.
void PedestrianManager::ensureCrowd() {
    if (crowd_) return;
    if (engine::NavigationService* nav = runtime()->service<engine::NavigationService>()) {
        nav_ = nav;
        crowd_ = &nav->pedestrianCrowd();
    } else {
        ownCrowd_ = std::make_unique<engine::nav::Crowd>(std::max(pool, 0));
        crowd_ = ownCrowd_.get();
    }
}

void PedestrianManager::buildPool() {
    if (poolBuilt_) return;
    poolBuilt_ = true;
    ensureCrowd();
    // A shared crowd may already hold agents, so the pool shrinks to what is free: with capacity
    // 100, 90 agents present and a pool of 30, it becomes 10. A negative density survives the next
    // line and switches keepDensity off.
    pool = std::clamp(pool, 0, crowd_->capacity() - crowd_->count());
    density = std::min(density, pool);
    // Sized once and not grown afterwards, which keeps the Person references used during a frame
    // valid.
    persons_.resize(static_cast<std::size_t>(pool));
    bumps_.reserve(32);
    // The physics queries keep scratch buffers that grow to the largest answer asked for. One wide
    // query now grows them past anything a person's small bump check will meet later in the level.
    engine::Physics::OverlapSphere(node()->position(), keepDistance, bumps_, engine::Physics::kAllLayers,
                                   engine::QueryTriggerInteraction::Collide);
    bumps_.clear();
    for (int i = 0; i < pool; ++i) {
        Person& p = persons_[i];
        p.node = makePerson(i);
        p.node->setActive(false);
        p.controller = p.node->getComponent<PedestrianController>();
        p.animator = p.node->getComponent<engine::anim::Animator>();
        // Spreads the paces over 0.85 to 1.15 times walkSpeed so people do not march in step; a
        // draw of 0.5 gives walkSpeed itself.
        p.speed = walkSpeed * (0.85f + 0.3f * random_.value());
    }
}

// Slots take the templates in turn: with three templates slot 7 gets number 1. If there is no
// template, or it yields no node, a bare person is built. Name, tag, layer and controller are then
// ensured for both kinds.
engine::Node* PedestrianManager::makePerson(int slot) {
    engine::Node* person = nullptr;
    if (!people.empty()) {
        const engine::TemplateRef& tmpl = people[static_cast<std::size_t>(slot) % people.size()];
        if (tmpl) person = engine::instantiate(tmpl, node()->position(), glm::quat(1, 0, 0, 0), node());
    }
    if (!person) {
        person = node()->createChild("Person");
        auto* body = person->addComponent<engine::Rigidbody>();
        // Kinematic and without gravity, because pose() places the node from the crowd and physics
        // must not move it as well.
        body->setIsKinematic(true);
        body->setUseGravity(false);
        auto* capsule = person->addComponent<engine::CapsuleCollider>();
        capsule->setRadius(kRadius);
        capsule->setHeight(kHeight);
        // Half the height up, which puts the node's origin at the feet, where the crowd's
        // positions are.
        capsule->setCenter({0.0f, kHeight * 0.5f, 0.0f});
        capsule->setIsTrigger(true);
        person->addComponent<PedestrianController>();
    }
    person->setName(fmt::format("Person{}", slot));
    person->setTag("Pedestrians");
    person->setLayer(kPedestrianLayer);
    if (!person->getComponent<PedestrianController>()) person->addComponent<PedestrianController>();
    return person;
}

bool PedestrianManager::isActive(int slot) const {
    return slot >= 0 && slot < static_cast<int>(persons_.size()) && persons_[slot].agent >= 0;
}

engine::Node* PedestrianManager::person(int slot) const {
    return slot >= 0 && slot < static_cast<int>(persons_.size()) ? persons_[slot].node : nullptr;
}

// Requires a slot inside the pool. For an empty slot it returns the mood the last occupant left
// with.
Mood PedestrianManager::moodOf(int slot) const {
    return persons_[slot].mood;
}

int PedestrianManager::slotOf(const engine::Node& person) const {
    for (int i = 0; i < static_cast<int>(persons_.size()); ++i)
        if (persons_[i].node == &person) return i;
    return -1;
}

void PedestrianManager::setDanger(const glm::vec3& point) {
    danger_ = point;
    hasDanger_ = true;
}

// Takes the first empty slot and returns its number, or -1 when the pool is not built, no slot is
// empty or the crowd refuses the agent. The refusal leaves the slot empty.
int PedestrianManager::spawnAt(const glm::vec3& position, const glm::vec3& destination) {
    if (!poolBuilt_) return -1;
    for (int i = 0; i < static_cast<int>(persons_.size()); ++i) {
        Person& p = persons_[i];
        if (p.agent >= 0) continue;
        engine::nav::CrowdWalker walker;
        walker.radius = kRadius;
        walker.height = kHeight;
        walker.maxSpeed = p.speed;
        p.agent = crowd_->add(position, walker);
        if (p.agent < 0) return -1;
        p.mood = Mood::Walking;
        p.waitingAt = -1;
        p.stuck = 0.0f;
        // No real speed is negative, so this forces pose() to write "Speed" to the animator on its
        // first run.
        p.lastSpeed = -1.0f;
        p.destination = destination;
        crowd_->moveTo(p.agent, destination);
        // Read back from the crowd rather than taken from `position`, so node and agent start at
        // the same place.
        p.node->setPosition(crowd_->position(p.agent));
        // A person who left in panic still has the controller switched off; without this they
        // would come back fleeing.
        if (p.controller) p.controller->setEnabled(true);
        p.node->setActive(true);
        ++active_;
        return i;
    }
    return -1;
}

// Does nothing on an empty or invalid slot, so active_ drops once per person.
void PedestrianManager::despawn(int slot) {
    if (!isActive(slot)) return;
    Person& p = persons_[slot];
    crowd_->remove(p.agent);
    p.agent = -1;
    p.node->setActive(false);
    --active_;
}

// Redirects walkers and idlers at once. Someone waiting or lying down keeps that mood and heads
// for the new destination afterwards; for someone panicking it is lost, since calming down picks a
// fresh one.
void PedestrianManager::sendTo(int slot, const glm::vec3& destination) {
    if (!isActive(slot)) return;
    Person& p = persons_[slot];
    p.destination = destination;
    p.stuck = 0.0f;
    if (p.mood == Mood::Walking || p.mood == Mood::Idling) {
        p.mood = Mood::Walking;
        crowd_->moveTo(p.agent, destination);
    }
}

// ---- Each frame ---------------------------------------------------------------------------------

void PedestrianManager::update() {
    const float dt = engine::Time::deltaTime();
    const double time = engine::Time::time();
    if (!poolBuilt_) buildPool();
    findPlayer();
    ++frame_;
    for (int i = 0; i < static_cast<int>(persons_.size()); ++i)
        if (persons_[i].agent >= 0) think(i, dt, time);
    // Thinking comes first so that new targets and speeds count in this move; posing follows so
    // that the nodes show this frame's positions. People brought in by keepDensity below take
    // their first step next frame.
    crowd_->update(dt);
    for (int i = 0; i < static_cast<int>(persons_.size()); ++i)
        if (persons_[i].agent >= 0) pose(persons_[i], i, dt);
    markCrossings();
    spawnWait_ -= dt;
    keepDensity();
}

// Searches by tag at most once per kPlayerSearchEvery while the reference is empty. The wait keeps
// running down while the player is known, so a player lost after more than a second is looked for
// immediately.
void PedestrianManager::findPlayer() {
    playerSearchWait_ -= engine::Time::deltaTime();
    engine::Node* player = player_.get();
    if (!player && playerSearchWait_ <= 0.0f) {
        playerSearchWait_ = kPlayerSearchEvery;
        engine::Runtime* rt = runtime();
        player = rt ? rt->findWithTag("Player") : nullptr;
        player_ = engine::Ref<engine::Node>(player);
    }
    hasPlayer_ = player != nullptr;
    if (player) playerPosition_ = player->position();
}

glm::vec3 PedestrianManager::dangerPoint(const glm::vec3& from) const {
    if (hasDanger_) return danger_;
    if (hasPlayer_) return playerPosition_;
    // With neither a set danger nor a player, pretends the danger is one metre away on the -x
    // side, which sends the person towards +x.
    return from - glm::vec3(1.0f, 0.0f, 0.0f);
}

// One person's decisions for the frame. The controller's enabled flag selects calm or panic, and
// the mood then determines what happens; a person without a controller is always calm.
void PedestrianManager::think(int slot, float dt, double time) {
    Person& p = persons_[slot];
    const bool calm = !p.controller || p.controller->enabled();
    if (p.mood == Mood::Down) {
        p.timer -= dt;
        // Returning here means nobody lying down panics, calms down or is bumped again, so the
        // fall lasts its full time.
        if (p.timer > 0.0f) return;
        // Up again: back to what the controller says.
        p.mood = Mood::Walking;
        crowd_->setMaxSpeed(p.agent, p.speed);
        crowd_->moveTo(p.agent, p.destination);
    }
    // Comes after the getting-up step, so someone who rises with the controller switched off
    // starts to flee in the same frame.
    if (!calm && p.mood != Mood::Panicking) startPanic(p, slot);
    if (calm && p.mood == Mood::Panicking) calmDown(p, slot);
    // Spreads the physics queries over the frames: slot 5 is checked when frame_ leaves remainder
    // 1 on division by 4, as in frames 1, 5 and 9. It may set Down, which the switch then leaves
    // alone.
    if (frame_ % kBumpCheckEvery == static_cast<std::uint32_t>(slot) % kBumpCheckEvery) checkBumps(p, slot);
    switch (p.mood) {
        case Mood::Panicking:
            p.timer -= dt;
            if (p.timer <= 0.0f || flatDistance(crowd_->position(p.agent), crowd_->target(p.agent)) < 1.5f)
                flee(p, slot);
            break;
        case Mood::Idling:
            p.timer -= dt;
            if (p.timer <= 0.0f) arrive(p, slot);
            break;
        case Mood::Waiting:
            // Waiting ends on a clear Walk, or when there are no signals to obey; the stop at the
            // kerb cancelled the movement, so the destination is given to the crowd again.
            if (!signals_ || signals_->walkSignalFor(p.waitingAt, time) == WalkSignal::Walk) {
                p.mood = Mood::Walking;
                p.waitingAt = -1;
                crowd_->moveTo(p.agent, p.destination);
            }
            break;
        case Mood::Walking:
            // One frame at 0.1 m/s or more resets the count, so only an unbroken standstill adds
            // up.
            p.stuck = glm::length(flat(crowd_->velocity(p.agent))) < 0.1f ? p.stuck + dt : 0.0f;
            walk(p, slot, time);
            break;
        case Mood::Down:
            break;
    }
}

void PedestrianManager::walk(Person& p, int slot, double time) {
    const glm::vec3 at = crowd_->position(p.agent);
    // Being stuck ends the walk like an arrival, but skips the idling, so the person leaves the
    // spot at once.
    if (flatDistance(at, p.destination) < kArrived || p.stuck > kStuckSeconds) {
        const bool stuck = p.stuck > kStuckSeconds;
        p.stuck = 0.0f;
        if (!stuck && random_.value() < idleChance) {
            // A shop front: an edge of the mesh within reach of where the walk ended.
            engine::nav::NavRayHit hit;
            const glm::vec3 dir = turned({1.0f, 0.0f, 0.0f}, random_.range(0.0f, 360.0f));
            engine::NavigationService* nav = runtime()->service<engine::NavigationService>();
            // A hit means the mesh ends within kShopFrontReach in that direction. The person stops
            // and turns to face the edge; without a hit they simply walk on to a new destination.
            if (nav && nav->raycast(AgentKind::Pedestrian, at, at + dir * kShopFrontReach, hit)) {
                p.mood = Mood::Idling;
                p.timer = random_.range(3.0f, 8.0f);
                p.yaw = std::atan2(dir.x, dir.z);
                crowd_->stop(p.agent);
                return;
            }
        }
        arrive(p, slot);
        return;
    }
    // Reached only while still under way. Idlers and new arrivals have returned above, so a light
    // is looked at once the next leg is being walked.
    const int crossing = crossingAhead(p, slot);
    if (crossing >= 0 && signals_ && signals_->walkSignalFor(crossing, time) == WalkSignal::DontWalk) {
        p.mood = Mood::Waiting;
        p.waitingAt = crossing;
        crowd_->stop(p.agent);
    }
}

int PedestrianManager::crossingAhead(const Person& p, int slot) const {
    (void)slot;
    const glm::vec3 at = crowd_->position(p.agent);
    const glm::vec3 velocity = flat(crowd_->velocity(p.agent));
    const float speed = glm::length(velocity);
    // Below this speed there is no reliable direction to look in, and the division further down
    // would blow up near zero.
    if (speed < 0.05f) return -1;
    // Looks 0.35 + 0.45 = 0.8 m ahead of the person's centre, in the direction of actual movement
    // rather than towards the destination.
    const glm::vec3 ahead = at + velocity / speed * (kRadius + kKerbLookAhead);
    for (int c = 0; c < static_cast<int>(crossings_.size()); ++c) {
        const CrossingStrip& strip = crossings_[c];
        // Someone already on the strip is not reported, so a light that changes halfway lets them
        // finish crossing instead of stopping them on the road.
        if (strip.contains(ahead) && !strip.contains(at)) return c;
    }
    return -1;
}

// Starts the next leg, 10 to 45 m away. If no point is found the person's own position becomes the
// destination, which counts as arrived next frame and so leads to another try.
void PedestrianManager::arrive(Person& p, int slot) {
    (void)slot;
    glm::vec3 next;
    if (!pickDestination(crowd_->position(p.agent), 10.0f, 45.0f, next)) next = crowd_->position(p.agent);
    p.destination = next;
    p.mood = Mood::Walking;
    crowd_->moveTo(p.agent, next);
}

void PedestrianManager::startPanic(Person& p, int slot) {
    p.mood = Mood::Panicking;
    p.waitingAt = -1;
    crowd_->setMaxSpeed(p.agent, runSpeed);
    flee(p, slot);
}

// Picks one straight flee leg from mesh raycasts. Called when panic starts and again on each
// replan, so the direction follows a danger that moves.
void PedestrianManager::flee(Person& p, int slot) {
    p.timer = kFleeReplan;
    const glm::vec3 at = crowd_->position(p.agent);
    glm::vec3 away = flat(at - dangerPoint(at));
    const float length = glm::length(away);
    // Standing on the danger itself: any way out, different per person.
    away = length > 1e-3f ? away / length : turned({1.0f, 0.0f, 0.0f}, 47.0f * static_cast<float>(slot));
    engine::NavigationService* nav = runtime()->service<engine::NavigationService>();
    glm::vec3 best = at + away * kFleeDistance;
    float bestRun = -1.0f;
    // Straight away if the mesh allows, else the freest way within 80 degrees of it.
    for (float degrees : {0.0f, 40.0f, -40.0f, 80.0f, -80.0f}) {
        const glm::vec3 dir = turned(away, degrees);
        const glm::vec3 to = at + dir * kFleeDistance;
        engine::nav::NavRayHit hit;
        const bool blocked = nav && nav->raycast(AgentKind::Pedestrian, at, to, hit);
        const float run = blocked ? hit.fraction * kFleeDistance : kFleeDistance;
        // Directions run from straight away to sideways, and a later one must win by more than
        // half a metre. With 3 m free straight ahead and 14 m at 40 degrees, the second is taken
        // and the search ends, 14 being above the 9.8 m that suffices.
        if (run > bestRun + 0.5f) {
            bestRun = run;
            // Stops at nine tenths of the free run, keeping the target short of the mesh edge.
            best = blocked ? at + dir * (run * 0.9f) : to;
        }
        if (run >= kFleeDistance * 0.7f) break;
    }
    crowd_->moveTo(p.agent, best);
}

// Restores the walking pace and picks a new destination from wherever the flight ended, rather
// than going back to the old one. The reset lastSpeed makes pose() replace the running value in
// the animator.
void PedestrianManager::calmDown(Person& p, int slot) {
    (void)slot;
    p.mood = Mood::Walking;
    p.lastSpeed = -1.0f;
    crowd_->setMaxSpeed(p.agent, p.speed);
    arrive(p, slot);
}

// Reacts to the first dynamic body found that moves at kPushSpeed or more; the rest of the list is
// ignored until the next check. bumps_ is a buffer shared by the whole pool, hence the clear
// before the query.
void PedestrianManager::checkBumps(Person& p, int slot) {
    const glm::vec3 at = crowd_->position(p.agent);
    bumps_.clear();
    engine::Physics::OverlapSphere(at + glm::vec3(0.0f, kHeight * 0.5f, 0.0f), kRadius + 0.25f, bumps_,
                                   ~engine::physics::layerBit(kPedestrianLayer),
                                   engine::QueryTriggerInteraction::Ignore);
    for (engine::Collider* collider : bumps_) {
        engine::Rigidbody* body = collider->attachedRigidbody();
        if (!body || body->isKinematic()) continue;
        const glm::vec3 v = flat(body->velocity());
        const float speed = glm::length(v);
        if (speed < kPushSpeed) continue;
        // Out of the body's way, to the side the person already stands on.
        const glm::vec3 dir = v / speed;
        glm::vec3 rel = flat(at - body->position());
        // Removes the part of the offset along the body's path, leaving the sideways part. A body
        // moving along +x with the person at (0.3, 0, 0.4) from it gives (0, 0, 0.4), so the
        // person goes 1.2 m towards +z.
        glm::vec3 side = rel - dir * glm::dot(rel, dir);
        // The person stands exactly in the path; there is no side to prefer, and normalising a
        // zero vector would give NaN.
        if (glm::length(side) < 1e-3f) side = turned(dir, 90.0f);
        side = glm::normalize(side);
        glm::vec3 aside = at + side * 1.2f;
        glm::vec3 onMesh;
        // Keeps a shove from putting anyone off the mesh: if no walkable point is near, the person
        // stays in place.
        if (walkable(aside, onMesh))
            aside = onMesh;
        else
            aside = at;
        crowd_->place(p.agent, aside);
        if (speed >= kKnockDownSpeed) {
            p.mood = Mood::Down;
            p.timer = kDownSeconds;
            // Faces the way the body was travelling; pose() then tips the person forward about
            // that heading.
            p.yaw = std::atan2(dir.x, dir.z);
            crowd_->stop(p.agent);
        }
        (void)slot;
        return;
    }
}

// Copies the agent's state to the node and animator, and has to run after the crowd's update.
// People who are down or idling keep the yaw set for them, as do those too slow to show a heading.
void PedestrianManager::pose(Person& p, int slot, float dt) {
    (void)slot;
    const glm::vec3 at = crowd_->position(p.agent);
    const glm::vec3 v = flat(crowd_->velocity(p.agent));
    const float speed = glm::length(v);
    if (p.mood != Mood::Down && p.mood != Mood::Idling && speed > 0.2f) {
        const float target = std::atan2(v.x, v.z);
        float delta = target - p.yaw;
        // Brings the difference into half a turn either way so the person takes the short way
        // round: from 170 to -170 degrees, -340 becomes +20.
        while (delta > glm::pi<float>())
            delta -= glm::two_pi<float>();
        while (delta < -glm::pi<float>())
            delta += glm::two_pi<float>();
        // Closes a share of the gap each frame, about 13 percent at 60 frames per second; the cap
        // of 1 stops a long frame from overshooting.
        p.yaw += delta * std::min(1.0f, dt * 8.0f);
    }
    glm::quat rotation = glm::angleAxis(p.yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    if (p.mood == Mood::Down) rotation = rotation * glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    p.node->setPositionAndRotation(at, rotation);
    if (!p.animator) return;
    // Panic shows the fixed running value whatever the real speed is, and a fallen person shows 0
    // even if the agent still drifts.
    const float animated =
        p.mood == Mood::Panicking ? kRunAnimatorSpeed : (p.mood == Mood::Down ? 0.0f : speed);
    if (std::abs(animated - p.lastSpeed) > 0.02f) {
        p.animator->setFloat("Speed", animated);
        p.lastSpeed = animated;
    }
}

// Rebuilds the marks from nothing each frame, counting people in the level in whatever mood, so
// somebody lying on a crossing keeps it in use.
void PedestrianManager::markCrossings() {
    std::fill(crossingUsed_.begin(), crossingUsed_.end(), 0);
    for (const Person& p : persons_) {
        if (p.agent < 0) continue;
        const glm::vec3 at = crowd_->position(p.agent);
        for (std::size_t c = 0; c < crossings_.size(); ++c)
            if (crossings_[c].contains(at, kOnCrossingMargin)) crossingUsed_[c] = 1;
    }
}

// ---- Density --------------------------------------------------------------------------------------

void PedestrianManager::keepDensity() {
    if (density < 0) return;
    const glm::vec3 centre = hasPlayer_ ? playerPosition_ : node()->position();
    for (int i = 0; i < static_cast<int>(persons_.size()); ++i) {
        if (persons_[i].agent < 0) continue;
        const bool tooMany = active_ > density;
        const bool strayed = flatDistance(crowd_->position(persons_[i].agent), centre) > keepDistance;
        // A despawn lowers active_ at once, so removal for excess stops when the density is met.
        // With a player present, people within sightDistance stay, even if there are too many.
        if (tooMany || strayed) {
            if (flatDistance(crowd_->position(persons_[i].agent), centre) > sightDistance || !hasPlayer_)
                despawn(i);
        }
    }
    // The level opens full; later people come in one at a time.
    // Opening, a miss (a point off the mesh) tries again a few times per person still missing.
    int missesLeft = filled_ ? 0 : 4 * std::max(density - active_, 0);
    // With 40 people missing the opening may miss 160 times, and each miss already stands for
    // several random tries. Once filled the allowance is 0: a miss ends the loop until the next
    // frame, and a success starts the wait that ends it.
    while (active_ < density && (!filled_ || spawnWait_ <= 0.0f)) {
        glm::vec3 at;
        glm::vec3 to;
        if (!pickSpawnPoint(at) || !pickDestination(at, 10.0f, 45.0f, to)) {
            if (missesLeft-- > 0) continue;
            break;
        }
        if (spawnAt(at, to) < 0) break;
        if (filled_) spawnWait_ = kSpawnEvery;
    }
    // Set even if the opening fell short; the remaining people then arrive one by one, out of the
    // player's sight.
    filled_ = true;
}

// Snaps a point to the pedestrian mesh. `onMesh` is meaningful only on true. Without a mesh each
// point is accepted as it stands, which lets people walk in a level that has no navigation data.
bool PedestrianManager::walkable(const glm::vec3& point, glm::vec3& onMesh) {
    engine::nav::NavMesh* mesh = engine::NavigationService::currentMesh(AgentKind::Pedestrian);
    if (!mesh) {
        onMesh = point;
        return true;
    }
    AreaType area;
    if (!mesh->nearestPoint(point, onMesh, glm::vec3(3.0f, 6.0f, 3.0f))) return false;
    return mesh->areaAt(onMesh, area) && walkableArea(area);
}

// Tries eight random points in the ring between the two distances. On false `out` may hold a
// rejected point and must not be used.
bool PedestrianManager::pickDestination(const glm::vec3& around, float minDistance, float maxDistance,
                                        glm::vec3& out) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const float distance = random_.range(minDistance, maxDistance);
        const glm::vec3 dir = turned({1.0f, 0.0f, 0.0f}, random_.range(0.0f, 360.0f));
        if (walkable(around + dir * distance, out)) return true;
    }
    return false;
}

bool PedestrianManager::pickSpawnPoint(glm::vec3& out) {
    const glm::vec3 centre = hasPlayer_ ? playerPosition_ : node()->position();
    // Opening the level, anywhere but next to the player; afterwards only out of sight.
    const float nearest = !hasPlayer_ ? 0.0f : (filled_ ? sightDistance : 10.0f);
    // Keeps the range at least a metre wide when keepDistance is no larger than `nearest`.
    const float farthest = std::max(nearest + 1.0f, keepDistance);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const float distance = random_.range(nearest, farthest);
        const glm::vec3 dir = turned({1.0f, 0.0f, 0.0f}, random_.range(0.0f, 360.0f));
        if (!walkable(centre + dir * distance, out)) continue;
        // Snapping to the mesh may have pulled the point closer to the player than the distance
        // drawn, so it is measured again.
        if (hasPlayer_ && flatDistance(out, centre) < nearest) continue;
        return true;
    }
    return false;
}

// Folds slot, position and mood of the people into one number for comparing two runs. Fields are
// mixed one by one, which leaves out pointers and padding that could differ between equal states;
// positions count bit by bit, so the slightest drift changes the result.
std::uint64_t PedestrianManager::stateHash() const {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    };
    for (const Person& p : persons_) {
        mix(&p.agent, sizeof p.agent);
        if (p.agent < 0) continue;
        const glm::vec3 at = crowd_->position(p.agent);
        mix(&at, sizeof at);
        mix(&p.mood, sizeof p.mood);
    }
    return h;
}

// Exposes the tuning values to the content system; the running state, such as moods and timers, is
// left out.
void PedestrianManager::describe(engine::Schema<PedestrianManager>& s) {
    s.field("people", &PedestrianManager::people)
        .field("density", &PedestrianManager::density)
        .field("pool", &PedestrianManager::pool)
        .field("walkSpeed", &PedestrianManager::walkSpeed)
        .field("runSpeed", &PedestrianManager::runSpeed)
        .field("sightDistance", &PedestrianManager::sightDistance)
        .field("keepDistance", &PedestrianManager::keepDistance)
        .field("idleChance", &PedestrianManager::idleChance)
        .field("roads", &PedestrianManager::roads);
}

}  // namespace traffic::pedestrians
