/*
 * Shows the cars of a TrafficFlow as pooled scene nodes. onStart loads the road graph, sizes the
 * slots and builds inactive nodes for each kind; physicsStep then refreshes the World picture,
 * steps the flow and places the node each slot has borrowed. A slot's number is its car's index in
 * the flow, and the serial tells a new car from the one shown before. Control also runs back: a
 * wreck, a bump or an empty pool makes showCar hold or remove the car in the flow. Without a
 * usable road file flow_ stays null and the step does nothing.
 */
#include "traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "traffic/RoadGraphFile.h"
#include "traffic/RoadNavAreas.h"
#include "traffic/TrafficCarBody.h"

namespace traffic {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kCastHeight = 1.0f;   ///< above the road: over kerbs, into a mech's legs
constexpr float kCastRadius = 0.8f;   ///< a little under half a car's width
constexpr float kViewMargin = 1.15f;  ///< of the view's edge, so a car does not pop in at the border
constexpr float kViewReach = 140.0f;  ///< past this a car in view is too small to see come or go

// Layers the whole subtree, because physicsStep masks out carLayer: a child collider left on
// another layer could still be hit by the cars' sweeps.
void setLayerBelow(engine::Node& node, int layer) {
    node.setLayer(layer);
    for (std::size_t i = 0; i < node.childCount(); ++i)
        setLayerBelow(*node.child(i), layer);
}

}  // namespace

// What the flow asks of the world, answered from the physics world and the player's view. The
// picture of the player and the camera is taken once per step.
class TrafficManager::World : public TrafficSurroundings {
public:
    engine::PhysicsService* physics = nullptr;
    engine::physics::LayerMask mask = engine::physics::kDefaultQueryMask;
    float reach = 30.0f;
    float sightRadius = 50.0f;
    bool hasPlayer = false;
    glm::vec3 player{0.0f};
    bool hasView = false;
    glm::mat4 view{1.0f};
    // Scratch list shared by all casts, mutable so that the const clearAhead can fill it.
    mutable std::vector<engine::RaycastHit> hits;

    // Gives the free distance ahead, at most `range`. The sweep stops at `reach`, and what lies
    // beyond counts as free: with range 50 and reach 30, a body at 12 gives 12 and an empty sweep
    // gives 50.
    float clearAhead(int, const glm::vec3& from, const glm::vec3& heading, float range) const override {
        if (!physics) return range;
        const float distance = std::min(range, reach);
        engine::QueryOptions options;
        options.mask = mask;
        options.triggers = engine::QueryTriggerInteraction::Ignore;
        physics->sphereCastAll(from + kUp * kCastHeight, kCastRadius, heading, distance, hits, options);
        // Bodies only: the static city (kerbs, parked cars, walls) is the road's shape, which the
        // lanes already follow. Hits come nearest first.
        for (const engine::RaycastHit& hit : hits)
            if (hit.rigidbody) return std::min(hit.distance, range);
        return range;
    }

    // Near the player the answer is false wherever the camera looks. Otherwise a point one unit
    // above the road is tested in clip space, where w is the depth for a perspective camera: at
    // depth 100 the edge is 115, so x = 110 still counts as seen.
    bool outOfSight(const glm::vec3& position) const override {
        if (hasPlayer && glm::distance(position, player) < sightRadius) return false;
        if (!hasView) return true;
        const glm::vec4 clip = view * glm::vec4(position + kUp, 1.0f);
        if (clip.w <= 0.0f || clip.w > kViewReach) return true;
        const float edge = clip.w * kViewMargin;
        return std::abs(clip.x) > edge || std::abs(clip.y) > edge;
    }
};

// Defined here because World is complete only in this file, and destroying world_ needs the full
// type.
TrafficManager::TrafficManager() = default;
TrafficManager::~TrafficManager() = default;

void TrafficCarKind::describe(engine::Schema<TrafficCarKind>& s) {
    s.field("template", &TrafficCarKind::tmpl)
        .field("weight", &TrafficCarKind::weight)
        .field("length", &TrafficCarKind::length);
}

bool TrafficManager::loadRoads() {
    const engine::ContentLibrary* content = runtime()->ambient<engine::ContentLibrary>();
    const std::string path = content ? (content->root() / roads).string() : roads;
    RoadGraphRead read = loadRoadGraph(path);
    roadErrors_ = std::move(read.errors);
    if (!read.graph) {
        if (roadErrors_.empty()) roadErrors_.push_back(path + ": no road graph");
        for (const std::string& e : roadErrors_)
            engine::log::error("{}", e);
        engine::log::error("{}: the level plays without traffic", node()->path());
        return false;
    }
    // The streets as the walkers' mesh sees them: pedestrians keep to pavements and crossings.
    if (auto* navigation = runtime()->service<engine::NavigationService>())
        navigation->setAreas(roadNavAreas(*read.graph));
    const int slots = std::max(capacity, 0);
    // Moves the graph away, so the navigation areas have to be taken from it before this.
    flow_ = std::make_unique<TrafficFlow>(std::move(*read.graph), slots, engine::Random::gameplay().next());
    // A kind without a template keeps its place with weight 0, so that the flow's kind numbers
    // still index cars, pools_ and free_.
    std::vector<CarKind> kinds;
    for (const TrafficCarKind& k : cars)
        kinds.push_back({k.length, k.tmpl ? std::max(k.weight, 0.0f) : 0.0f});
    flow_->setKinds(std::move(kinds));
    if (density >= 0) flow_->setDensity(density);
    return true;
}

void TrafficManager::buildPools() {
    float total = 0.0f;
    for (const TrafficCarKind& k : cars)
        total += k.tmpl ? std::max(k.weight, 0.0f) : 0.0f;
    pools_.assign(cars.size(), {});
    free_.assign(cars.size(), {});
    // New nodes are built 100 units below the manager, off the streets until they are deactivated.
    const glm::vec3 away = node()->position() - kUp * 100.0f;
    for (std::size_t k = 0; k < cars.size(); ++k) {
        if (!cars[k].tmpl || total <= 0.0f || cars[k].weight <= 0.0f) continue;
        // Enough of each kind for its share of the cars and then some; a kind that runs out turns
        // its next car away (another comes in its place).
        const float share = cars[k].weight / total;
        // With capacity 32 and weights 3 and 1, the shares are 0.75 and 0.25: the first kind would
        // get 36 + 2 and is cut to 32, the second gets 12 + 2 = 14.
        const int count = std::min(capacity, static_cast<int>(std::ceil(capacity * share * 1.5f)) + 2);
        pools_[k].reserve(static_cast<std::size_t>(count));
        free_[k].reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            engine::Node* car =
                engine::instantiate(cars[k].tmpl, away, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), node());
            if (!car) break;
            setLayerBelow(*car, carLayer);
            car->setActive(false);
            pools_[k].push_back({engine::Ref<engine::Node>(car),
                                 engine::Ref<TrafficCarBody>(car->getComponent<TrafficCarBody>())});
        }
        // Filled backwards because acquire takes from the end: index 0 is handed out first.
        for (int i = static_cast<int>(pools_[k].size()) - 1; i >= 0; --i)
            free_[k].push_back(i);
    }
}

void TrafficManager::onStart() {
    world_ = std::make_unique<World>();
    world_->hits.reserve(32);
    // Draws from the gameplay stream before loadRoads draws the flow's seed. Swapping the two
    // would change both the paint and the traffic that a given seed produces.
    paint_.reseed(engine::Random::gameplay().next());
    if (roads.empty() || !loadRoads()) return;
    // Same count as the flow was given, since showCars uses the flow's car index on slots_
    // unchecked.
    slots_.assign(static_cast<std::size_t>(std::max(capacity, 0)), Slot{});
    buildPools();
}

// Lends the slot a node of this kind, or returns false and leaves the slot as it was. The slot
// must have been released first, or the index it held would never get back to free_.
bool TrafficManager::acquire(int slot, int kind) {
    if (kind < 0 || kind >= static_cast<int>(free_.size()) || free_[kind].empty()) return false;
    Slot& s = slots_[slot];
    s.kind = kind;
    s.pooled = free_[kind].back();
    free_[kind].pop_back();
    return true;
}

// Hides the node and returns its index to the pool. The timers are reset so that the slot's next
// car does not start out burning or bumped; a slot without a body is left alone.
void TrafficManager::release(int slot) {
    Slot& s = slots_[slot];
    if (s.pooled < 0) return;
    if (engine::Node* n = pools_[s.kind][s.pooled].node.get()) n->setActive(false);
    free_[s.kind].push_back(s.pooled);
    s.pooled = -1;
    s.wreckFor = -1.0f;
    s.bumpedFor = 0.0f;
}

TrafficCarBody* TrafficManager::carBody(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
    const Slot& s = slots_[slot];
    return s.pooled < 0 ? nullptr : pools_[s.kind][s.pooled].body.get();
}

int TrafficManager::pooledCars() const {
    int n = 0;
    for (const auto& pool : pools_)
        n += static_cast<int>(pool.size());
    return n;
}

void TrafficManager::showCar(int slot, const TrafficCar& car, float dt) {
    Slot& s = slots_[slot];
    if (s.serial != car.serial) {  // a new car in this slot
        // The old body goes back first, so a new car of the same kind can use it even when the
        // pool was empty.
        release(slot);
        s.serial = car.serial;
        if (!acquire(slot, car.kind)) {
            flow_->remove(slot);
            return;
        }
        engine::Node* n = pools_[s.kind][s.pooled].node.get();
        TrafficCarBody* body = pools_[s.kind][s.pooled].body.get();
        if (!n || !body) return;
        const glm::vec4 colour =
            colours.empty() ? glm::vec4(1.0f) : colours[paint_.range(0, static_cast<int>(colours.size()))];
        // Yaw is measured from +Z towards +X: heading (0, 0, 1) gives 0 degrees, (1, 0, 0) gives
        // 90. The pose is set before activation, so the car does not show up at its previous
        // place.
        n->setPositionAndRotation(car.position,
                                  glm::angleAxis(std::atan2(car.heading.x, car.heading.z), kUp));
        n->setActive(true);
        body->prepare(colour);
        // Starting from the current pose makes the first rolled distance 0 instead of the gap to
        // the slot's previous car.
        s.lastPosition = car.position;
        s.lastHeading = car.heading;
        s.curvature = 0.0f;
    }
    TrafficCarBody* body = pools_[s.kind][s.pooled].body.get();
    if (!body) return;
    // A burning wreck only counts down and is no longer driven. With wreckSeconds 0 the timer
    // starts at 0, which still counts as burning, and the next step clears it.
    if (s.wreckFor >= 0.0f) {
        s.wreckFor -= dt;
        if (s.wreckFor < 0.0f) {
            flow_->remove(slot);
            release(slot);
        }
        return;
    }
    if (body->destroyed()) {
        flow_->hold(slot, true);
        body->burn();
        s.wreckFor = std::max(wreckSeconds, 0.0f);
        return;
    }
    if (body->takeBump()) {
        // Only the first bump honks. Later ones restart the timer: with 4 seconds set, a second
        // bump after 3 makes the stop last 7.
        if (s.bumpedFor <= 0.0f) body->honk();
        flow_->hold(slot, true);
        s.bumpedFor = bumpedSeconds;
    } else if (s.bumpedFor > 0.0f) {
        s.bumpedFor -= dt;
        if (s.bumpedFor <= 0.0f) flow_->hold(slot, false);
    }
    const float rolled = glm::distance(car.position, s.lastPosition);
    // A car that has hardly moved keeps its last curvature, which also avoids dividing by almost
    // zero. Otherwise it is the signed turn over the distance: 0.05 radians over 0.5 units gives
    // 0.1, a circle of radius 10.
    if (rolled > 1e-3f) {
        const glm::vec3 turn = glm::cross(s.lastHeading, car.heading);
        s.curvature = std::atan2(turn.y, glm::dot(s.lastHeading, car.heading)) / rolled;
    }
    body->drive(car.position, car.heading, rolled, s.curvature);
    s.lastPosition = car.position;
    s.lastHeading = car.heading;
}

void TrafficManager::showCars(float dt) {
    const std::vector<TrafficCar>& all = flow_->cars();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (all[i].active)
            showCar(slot, all[i], dt);
        else if (slots_[i].pooled >= 0)
            release(slot);
    }
}

// Keeps the found node while it is active in the hierarchy. The timer starts at 0, so the first
// call searches at once; after a loss it may return null for up to a second.
const engine::Node* TrafficManager::player(float dt) {
    engine::Node* found = player_.get();
    if (found && found->activeInHierarchy()) return found;
    // Looking walks the whole scene: once a second while there is no robot to find.
    playerSearch_ -= dt;
    if (playerSearch_ > 0.0f) return nullptr;
    playerSearch_ = 1.0f;
    engine::Runtime* runtime = node()->runtime();
    found = runtime ? runtime->findWithTag("Player") : nullptr;
    player_ = engine::Ref<engine::Node>(found);
    return found;
}

void TrafficManager::physicsStep() {
    if (!flow_) return;
    const float dt = engine::Time::deltaTime();
    // The lights read this time, so they show the signals at the moment the flow was stepped with.
    stepTime_ = engine::Time::time();
    World& w = *world_;
    w.physics = runtime()->service<engine::PhysicsService>();
    w.reach = lookAhead;
    w.sightRadius = sightRadius;
    w.mask = engine::physics::kDefaultQueryMask & ~engine::physics::layerBit(carLayer);
    const engine::Node* player = this->player(dt);
    w.hasPlayer = player != nullptr;
    if (player) w.player = player->position();
    const engine::render::Camera* camera = engine::render::Camera::main();
    w.hasView = camera != nullptr;
    if (camera) w.view = camera->projection() * camera->view();
    // Steps the flow before showCars, so the nodes get this step's positions and not the last
    // one's.
    flow_->step(dt, stepTime_, w);
    showCars(dt);
}

void TrafficManager::describe(engine::Schema<TrafficManager>& s) {
    // The strings are the keys that level content uses; renaming one breaks the files that set it.
    s.field("roads", &TrafficManager::roads)
        .field("density", &TrafficManager::density)
        .field("capacity", &TrafficManager::capacity)
        .field("cars", &TrafficManager::cars)
        .field("colours", &TrafficManager::colours)
        .field("sightRadius", &TrafficManager::sightRadius)
        .field("lookAhead", &TrafficManager::lookAhead)
        .field("wreckSeconds", &TrafficManager::wreckSeconds)
        .field("bumpedSeconds", &TrafficManager::bumpedSeconds)
        .field("carLayer", &TrafficManager::carLayer);
}

}  // namespace traffic
