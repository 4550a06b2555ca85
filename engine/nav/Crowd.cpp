/*
 * Keeps walkers in a fixed array of slots and mirrors the active ones as agents in a Detour crowd.
 * The slot is the lasting record: position, target and walker settings live there, so useMesh can
 * throw the crowd away and rebuild its agents from the slots. Calls change the slot and pass the
 * change on if an agent exists. After each step, update copies positions and velocities back, or
 * moves the slots itself when there is no crowd.
 */
#include "engine/nav/Crowd.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMesh.h"

namespace engine::nav {

namespace {

/// How far from a point the crowd looks for the mesh under it (half sizes, metres).
constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};
/// The widest walker a crowd is made for.
constexpr float kMaxWalkerRadius = 1.0f;

// The ranges grow with the walker: a radius of 0.35 looks 4.2 m around for neighbours and 10.5 m
// ahead to shorten its path. Filter and avoidance type 0 are the entries that useMesh sets up.
dtCrowdAgentParams paramsOf(const CrowdWalker& w) {
    dtCrowdAgentParams p{};
    p.radius = w.radius;
    p.height = w.height;
    p.maxAcceleration = w.maxAcceleration;
    p.maxSpeed = w.maxSpeed;
    p.collisionQueryRange = w.radius * 12.0f;
    p.pathOptimizationRange = w.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

glm::vec3 toVec(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

// A negative capacity becomes zero, giving a crowd that accepts no walkers.
Crowd::Crowd(int capacity) : slots_(static_cast<std::size_t>(capacity > 0 ? capacity : 0)) {}

Crowd::~Crowd() {
    dtFreeCrowd(crowd_);
}

void Crowd::useMesh(NavMesh* mesh) {
    // The same pointer with a new serial counts as a different mesh, because it was rebuilt in
    // place.
    if (mesh == mesh_ && (mesh == nullptr || mesh->serial() == meshSerial_)) return;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    mesh_ = mesh;
    meshSerial_ = mesh ? mesh->serial() : 0;
    // Agent indexes belong to the crowd just freed and mean nothing in the next one.
    for (Slot& s : slots_)
        s.agent = -1;
    if (!mesh || capacity() == 0) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_->init(capacity(), kMaxWalkerRadius, mesh->detourMesh())) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        // Forgetting the mesh makes hasMesh false, sends update down the straight-line path, and
        // lets a later call with the same mesh try again.
        mesh_ = nullptr;
        return;
    }
    *crowd_->getEditableFilter(0) = mesh->filter();
    // Cheaper avoidance than the default: fine for people at walking pace.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    for (Slot& s : slots_) {
        if (!s.active) continue;
        // The agent must exist before its target can be requested.
        s.agent = addAgent(s);
        if (s.hasTarget) requestTarget(s);
    }
}

// Moves the slot onto the nearest polygon if one lies within the search box; otherwise the
// position is used as it stands. Returns -1 without a crowd.
int Crowd::addAgent(Slot& slot) {
    if (!crowd_) return -1;
    const dtCrowdAgentParams params = paramsOf(slot.walker);
    float nearest[3];
    dtPolyRef ref = 0;
    crowd_->getNavMeshQuery()->findNearestPoly(&slot.position.x, kSearchExtents, crowd_->getFilter(0), &ref,
                                               nearest);
    if (ref != 0) slot.position = toVec(nearest);
    const int agent = crowd_->addAgent(&slot.position.x, &params);
    return agent;
}

// Takes the lowest free slot. An agent of -1 is a failure only when a crowd exists; the slot is
// then released before it is counted.
int Crowd::add(const glm::vec3& position, const CrowdWalker& walker) {
    for (int i = 0; i < capacity(); ++i) {
        Slot& s = slots_[i];
        if (s.active) continue;
        s = Slot{};
        s.active = true;
        s.walker = walker;
        s.position = position;
        s.agent = addAgent(s);
        if (crowd_ && s.agent < 0) {
            s.active = false;
            return -1;
        }
        ++count_;
        return i;
    }
    return -1;
}

// Inactive or out-of-range slots are ignored, so removing twice does not lower the count twice.
void Crowd::remove(int slot) {
    if (!active(slot)) return;
    Slot& s = slots_[slot];
    if (crowd_ && s.agent >= 0) crowd_->removeAgent(s.agent);
    s = Slot{};
    --count_;
}

// Without an agent it reports success and leaves the target in the slot, for straight-line walking
// or the next mesh. With one, the target is replaced by the nearest point on the mesh, or dropped
// if there is none.
bool Crowd::requestTarget(Slot& slot) {
    if (!crowd_ || slot.agent < 0) return true;
    float nearest[3];
    dtPolyRef ref = 0;
    crowd_->getNavMeshQuery()->findNearestPoly(&slot.target.x, kSearchExtents, crowd_->getFilter(0), &ref,
                                               nearest);
    if (ref == 0) {
        crowd_->resetMoveTarget(slot.agent);
        slot.hasTarget = false;
        return false;
    }
    slot.target = toVec(nearest);
    return crowd_->requestMoveTarget(slot.agent, ref, nearest);
}

bool Crowd::moveTo(int slot, const glm::vec3& target) {
    if (!active(slot)) return false;
    Slot& s = slots_[slot];
    s.target = target;
    s.hasTarget = true;
    return requestTarget(s);
}

void Crowd::stop(int slot) {
    if (!active(slot)) return;
    Slot& s = slots_[slot];
    s.hasTarget = false;
    if (crowd_ && s.agent >= 0) crowd_->resetMoveTarget(s.agent);
}

void Crowd::setMaxSpeed(int slot, float speed) {
    if (!active(slot)) return;
    Slot& s = slots_[slot];
    s.walker.maxSpeed = speed;
    if (crowd_ && s.agent >= 0) {
        const dtCrowdAgentParams params = paramsOf(s.walker);
        crowd_->updateAgentParameters(s.agent, &params);
    }
}

// The old agent is removed first so that a full crowd has room for its replacement. The new agent
// knows no target, so it is requested again.
void Crowd::place(int slot, const glm::vec3& position) {
    if (!active(slot)) return;
    Slot& s = slots_[slot];
    s.position = position;
    s.velocity = glm::vec3(0.0f);
    if (!crowd_) return;
    if (s.agent >= 0) crowd_->removeAgent(s.agent);
    s.agent = addAgent(s);
    if (s.hasTarget) requestTarget(s);
}

void Crowd::update(float dt) {
    if (dt <= 0.0f) return;
    if (!crowd_) {
        updateWithoutMesh(dt);
        return;
    }
    crowd_->update(dt, nullptr);
    for (Slot& s : slots_) {
        if (!s.active || s.agent < 0) continue;
        const dtCrowdAgent* agent = crowd_->getAgent(s.agent);
        s.position = toVec(agent->npos);
        s.velocity = toVec(agent->vel);
    }
}

void Crowd::updateWithoutMesh(float dt) {
    for (Slot& s : slots_) {
        if (!s.active) continue;
        s.velocity = glm::vec3(0.0f);
        if (!s.hasTarget) continue;
        const glm::vec3 to = s.target - s.position;
        const float distance = glm::length(to);
        if (distance < 1e-4f) continue;
        // The step never overshoots: at 1.4 m/s and 0.5 s a walker covers 0.7 m, but only 0.3 m if
        // the target is that close. The distance check above also avoids dividing by zero on
        // arrival.
        const float stepLength = std::min(distance, s.walker.maxSpeed * dt);
        s.velocity = to / distance * s.walker.maxSpeed;
        s.position += to / distance * stepLength;
    }
}

}  // namespace engine::nav
