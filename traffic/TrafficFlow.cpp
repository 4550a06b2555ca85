/*
 * Moves all cars in two passes per step. The first only reads: leaderOf() finds the nearest
 * obstacle, stop line or car for each slot, and acceleration() turns it into a value stored beside
 * the gap. The second, advance(), moves the cars one by one, asking mayEnter() again at each
 * junction mouth because earlier slots may have moved in. After that, cars are taken away and new
 * ones brought in, out of sight. A car is either on a lane (lane >= 0) or on a junction connection
 * (lane -1), and enterLane() is the way back to a lane.
 */
#include "traffic/TrafficFlow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/geometric.hpp>

namespace traffic {
namespace {

constexpr float kFar = std::numeric_limits<float>::max();
constexpr float kStopped = 0.1f;  ///< m/s below which a car counts as standing
constexpr float kSpawnClearance = 15.0f;
constexpr float kGiveWayReach = 30.0f;  ///< m before its stop line an oncoming car has priority

// Relative odds used by chooseExit(): with straight, left and right on offer, half the cars go
// straight and a quarter take each turn. Zero keeps U-turns for lanes with no other way on.
float turnWeight(Turn turn) {
    switch (turn) {
        case Turn::Straight:
            return 2.0f;
        case Turn::Left:
        case Turn::Right:
            return 1.0f;
        case Turn::UTurn:
            return 0.0f;
    }
    return 0.0f;
}

// Turns that give way to other approaches. Two yielding cars do not wait for each other through
// oncomingHasPriority(), which would lock both; pathFree() settles who goes first.
bool yields(Turn turn) {
    return turn == Turn::Left || turn == Turn::UTurn;
}

}  // namespace

// paths_ is built from the member graph_, since the parameter has been moved from by then; graph_
// must therefore stay declared before paths_. The per-lane tables filled here are indexed by lane
// and cycles_ by junction, so the graph's order must not change afterwards.
TrafficFlow::TrafficFlow(RoadGraph graph, int capacity, std::uint64_t seed, DriverSettings driver,
                         SignalTimings lights)
    : graph_(std::move(graph)), paths_(graph_), driver_(driver), random_(seed) {
    for (std::size_t j = 0; j < graph_.junctions.size(); ++j) {
        // Neighbouring junctions change at different moments, as in a real grid.
        const float offset = static_cast<float>(j) * 7.3f;
        cycles_.emplace_back(graph_.junctions[j].phases, lights, offset);
    }
    exits_.assign(graph_.lanes.size(), {});
    endJunction_.assign(graph_.lanes.size(), -1);
    for (std::size_t l = 0; l < graph_.lanes.size(); ++l) {
        const int j = graph_.junctionAt(graph_.lanes[l].to);
        endJunction_[l] = j;
        if (j < 0) continue;
        const auto& connections = graph_.junctions[j].connections;
        for (std::size_t c = 0; c < connections.size(); ++c)
            if (connections[c].fromLane == static_cast<int>(l)) exits_[l].push_back(static_cast<int>(c));
    }
    crossingsOnLane_.assign(graph_.lanes.size(), {});
    for (std::size_t c = 0; c < graph_.crossings.size(); ++c) {
        const Crossing& crossing = graph_.crossings[c];
        const glm::vec3 middle = (crossing.a + crossing.b) * 0.5f;
        for (int lane : crossing.lanes) {
            const Lane& l = graph_.lanes[lane];
            // Projecting onto the lane's direction drops the sideways offset: for a lane from the
            // origin along x, a crossing centred at (40, 0, 3) lies 40 m along.
            const float along = glm::dot(middle - l.start, l.direction());
            crossingsOnLane_[lane].emplace_back(static_cast<int>(c), along);
        }
    }
    cars_.resize(static_cast<std::size_t>(std::max(capacity, 0)));
    accelerations_.resize(cars_.size());
    gaps_.resize(cars_.size());
}

void TrafficFlow::setDensity(int cars) {
    density_ = std::clamp(cars, 0, static_cast<int>(cars_.size()));
    keepsDensity_ = true;
}

void TrafficFlow::setKinds(std::vector<CarKind> kinds) {
    // An empty list is ignored so that kinds_ has at least one entry, which place() relies on when
    // it clamps the kind.
    if (!kinds.empty()) kinds_ = std::move(kinds);
}

Signal TrafficFlow::signalFor(int lane, double time) const {
    const int j = endJunction_[lane];
    return j < 0 ? Signal::Green : cycles_[j].signalFor(lane, time);
}

WalkSignal TrafficFlow::walkSignalFor(int crossing, double time) const {
    const Crossing& c = graph_.crossings[crossing];
    // A crossing away from any junction has no lights, so walkers may go at once; cars stop for it
    // through crossingInUse() in stopGap().
    return c.junction < 0 ? WalkSignal::Walk : cycles_[c.junction].walkSignalFor(c.lanes, time);
}

// In a junction the slower of the two joined lanes counts, cut to 0.55 for a turn: lanes of 14 and
// 10 m/s give 5.5 m/s before the driver's own factor.
float TrafficFlow::laneSpeed(const TrafficCar& car) const {
    if (car.lane >= 0) return graph_.lanes[car.lane].speed * car.speedFactor;
    const Connection& c = graph_.junctions[car.junction].connections[car.connection];
    const float speed = std::min(graph_.lanes[c.fromLane].speed, graph_.lanes[c.toLane].speed);
    return speed * car.speedFactor * (c.turn == Turn::Straight ? 1.0f : 0.55f);
}

void TrafficFlow::updatePose(TrafficCar& car) const {
    if (car.lane >= 0) {
        const Lane& lane = graph_.lanes[car.lane];
        car.position = lane.pointAt(car.along);
        car.heading = lane.direction();
    } else {
        const JunctionPath& path = paths_.path(car.junction, car.connection);
        car.position = path.pointAt(car.along);
        car.heading = path.headingAt(car.along);
    }
}

// Needs no test for the asking car itself: it is still on its lane, where its junction is -1.
bool TrafficFlow::pathFree(int junction, int connection) const {
    for (const TrafficCar& other : cars_)
        if (other.active && other.junction == junction &&
            paths_.conflict(junction, connection, other.connection))
            return false;
    return true;
}

// Keeps a car from entering a junction it could not clear. A 4.5 m car with the default gap needs
// 7 m, so another 4.5 m car must be at least 11.5 m along the lane.
bool TrafficFlow::roomOn(int lane, float needed) const {
    for (const TrafficCar& other : cars_)
        if (other.active && other.lane == lane && other.along - other.length < needed) return false;
    return true;
}

// Looks at each car heading for the same junction from another lane, not just the one opposite. It
// has priority if its own way does not yield, the two paths conflict, it may go (green or
// committed), and it is less than 30 m from its line.
bool TrafficFlow::oncomingHasPriority(int slot, double time) const {
    const TrafficCar& car = cars_[slot];
    const int j = endJunction_[car.lane];
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const TrafficCar& other = cars_[i];
        if (!other.active || static_cast<int>(i) == slot || other.lane < 0 || other.lane == car.lane)
            continue;
        if (endJunction_[other.lane] != j || other.nextConnection < 0) continue;
        const Connection& theirs = graph_.junctions[j].connections[other.nextConnection];
        if (yields(theirs.turn) || !paths_.conflict(j, car.nextConnection, other.nextConnection)) continue;
        const float toStopLine = graph_.lanes[other.lane].length() - other.along;
        const bool theyMayGo = signalFor(other.lane, time) == Signal::Green || other.committed;
        if (theyMayGo && toStopLine < kGiveWayReach) return true;
    }
    return false;
}

// Expects a car on a lane. At the map's edge the answer is yes; at a junction without a chosen way
// on it is no, so the car waits at the line. A committed car passes the light tests, even if red
// comes up before it reaches the line, but must still find its path free and room beyond.
bool TrafficFlow::mayEnter(int slot, double time) const {
    const TrafficCar& car = cars_[slot];
    const int j = endJunction_[car.lane];
    if (j < 0 || car.nextConnection < 0) return j < 0;
    const Signal signal = signalFor(car.lane, time);
    const float toStopLine = graph_.lanes[car.lane].length() - car.along;
    if (signal == Signal::Red && !car.committed) return false;
    // On amber only a car past stopping goes, or one already waiting at the line to turn (the
    // oncoming traffic is stopping, so its turn is clear now).
    const bool waitingToTurn = toStopLine < 2.0f && car.speed < 1.0f &&
                               yields(graph_.junctions[j].connections[car.nextConnection].turn);
    if (signal == Signal::Amber && !car.committed && !waitingToTurn) return false;
    if (!pathFree(j, car.nextConnection)) return false;
    const Connection& way = graph_.junctions[j].connections[car.nextConnection];
    if (!roomOn(way.toLane, car.length + driver_.minimumGap)) return false;
    if (yields(way.turn) && oncomingHasPriority(slot, time)) return false;
    return true;
}

float TrafficFlow::stopGap(const TrafficCar& car, int slot, double time,
                           const TrafficSurroundings& world) const {
    if (car.lane < 0) return kFar;
    float gap = kFar;
    for (const auto& [crossing, at] : crossingsOnLane_[car.lane]) {
        // With a crossing at 50 m, a 4.5 m car at 30 m and the default margin, 17.25 m remain. Up
        // to half a metre past that point the car still holds; farther on it drives clear instead
        // of stopping on the crossing.
        const float toCrossing = at - car.length * 0.5f - driver_.stopLineMargin - car.along;
        if (toCrossing > -0.5f && toCrossing < driver_.lookAhead && world.crossingInUse(crossing))
            gap = std::min(gap, std::max(toCrossing, 0.0f));
    }
    const float toStopLine = graph_.lanes[car.lane].length() - driver_.stopLineMargin - car.along;
    // The line counts as an obstacle only while entry is refused; once mayEnter() agrees, the gap
    // vanishes and the car pulls away.
    if (endJunction_[car.lane] >= 0 && toStopLine < driver_.lookAhead && !mayEnter(slot, time))
        gap = std::min(gap, std::max(toStopLine, 0.0f));
    return gap;
}

// Keeps the smallest gap along the car's own route: its lane, the connection ahead and the lane
// after that. Stop points and world obstacles enter as leaders of speed 0. With nothing ahead the
// gap stays kFar.
TrafficFlow::Leader TrafficFlow::leaderOf(int slot, double time, const TrafficSurroundings& world) const {
    const TrafficCar& car = cars_[slot];
    Leader leader{kFar, 0.0f};
    auto consider = [&](float gap, float speed) {
        if (gap < leader.gap) leader = {gap, speed};
    };
    const float laneLeft = car.lane >= 0 ? graph_.lanes[car.lane].length() - car.along : 0.0f;
    int nextLane = -1;
    float toNextLane = kFar;
    if (car.lane >= 0 && car.nextConnection >= 0) {
        const int j = endJunction_[car.lane];
        nextLane = graph_.junctions[j].connections[car.nextConnection].toLane;
        toNextLane = laneLeft + paths_.path(j, car.nextConnection).length;
    } else if (car.lane < 0) {
        nextLane = graph_.junctions[car.junction].connections[car.connection].toLane;
        toNextLane = paths_.path(car.junction, car.connection).length - car.along;
    }
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const TrafficCar& other = cars_[i];
        if (!other.active || static_cast<int>(i) == slot) continue;
        // Gaps are measured to the other car's tail: one at 50 m, 4.5 m long, is 15.5 m ahead of a
        // car at 30 m.
        const float back = other.along - other.length;
        if (car.lane >= 0 && other.lane == car.lane && other.along > car.along) {
            consider(back - car.along, other.speed);
        } else if (car.lane >= 0 && other.lane < 0 && endJunction_[car.lane] == other.junction &&
                   graph_.junctions[other.junction].connections[other.connection].fromLane == car.lane) {
            consider(laneLeft + back, other.speed);  // it went into the junction ahead of us
        } else if (car.lane < 0 && other.lane < 0 && other.junction == car.junction &&
                   other.connection == car.connection && other.along > car.along) {
            consider(back - car.along, other.speed);
        } else if (nextLane >= 0 && other.lane == nextLane) {
            consider(toNextLane + back, other.speed);
        }
    }
    consider(stopGap(car, slot, time, world), 0.0f);
    const glm::vec3 nose = car.position + car.heading * (car.length * 0.5f);
    const float clear = world.clearAhead(slot, nose, car.heading, driver_.lookAhead);
    // A result equal to the full range means nothing was found; taking it as a gap would make
    // every driver brake for a phantom obstacle at the end of the look-ahead.
    if (clear < driver_.lookAhead) consider(clear, 0.0f);
    return leader;
}

// The free term falls to zero at the desired speed and goes negative above it. The wanted gap
// grows with speed and with closing speed: at 10 m/s behind an equally fast car it is 2.5 + 14 =
// 16.5 m, behind a standing one about 36.9 m. The lower limits on desired speed and gap keep both
// divisions finite.
float TrafficFlow::acceleration(const TrafficCar& car, float desired, const Leader& leader) const {
    const float v = car.speed;
    const float free = 1.0f - std::pow(v / std::max(desired, 0.1f), 4.0f);
    if (leader.gap >= kFar) return driver_.maxAcceleration * free;
    const float closing = v - leader.speed;
    const float wanted =
        driver_.minimumGap +
        std::max(0.0f,
                 v * driver_.timeHeadway +
                     v * closing / (2.0f * std::sqrt(driver_.maxAcceleration * driver_.comfortBraking)));
    const float gap = std::max(leader.gap, 0.05f);
    return driver_.maxAcceleration * (free - (wanted / gap) * (wanted / gap));
}

// Chosen on entering the lane, not at its end, because leaderOf() looks into the next lane and
// other drivers judge priority by it.
void TrafficFlow::chooseExit(TrafficCar& car) {
    car.nextConnection = -1;
    const auto& exits = exits_[car.lane];
    if (exits.empty()) return;
    const auto& connections = graph_.junctions[endJunction_[car.lane]].connections;
    float total = 0.0f;
    for (int c : exits)
        total += turnWeight(connections[c].turn);
    if (total <= 0.0f) {
        car.nextConnection = exits.front();
        return;
    }
    // Weighted draw: with left (1) then straight (2) and a pick of 2.2, left leaves 1.2 and
    // straight -0.8, so straight wins. The weight test keeps a pick of exactly 0 from landing on a
    // U-turn.
    float pick = random_.range(0.0f, total);
    for (int c : exits) {
        pick -= turnWeight(connections[c].turn);
        car.nextConnection = c;
        if (pick <= 0.0f && turnWeight(connections[c].turn) > 0.0f) return;
    }
}

void TrafficFlow::enterLane(TrafficCar& car, int lane, float along) {
    car.lane = lane;
    car.junction = -1;
    car.connection = -1;
    car.along = along;
    // The commitment belongs to the light just passed; carried over, it would let the car run the
    // next red.
    car.committed = false;
    chooseExit(car);
}

void TrafficFlow::advance(int slot, float dt, double time) {
    TrafficCar& car = cars_[slot];
    if (car.held) {
        car.speed = 0.0f;
        // Held cars also gather standing time, so a wreck left out of sight is cleared by
        // takeAwayStuck().
        car.standing += dt;
        return;
    }
    // Once set, the commitment is not reconsidered, so later braking cannot undo it. At 12 m/s and
    // 3 m/s² a stop takes 24 m: a car 20 m from the line drives on, one at 30 m stops.
    if (car.lane >= 0 && !car.committed && signalFor(car.lane, time) == Signal::Amber) {
        const float toStopLine = graph_.lanes[car.lane].length() - car.along;
        // Too close to stop comfortably: drive on through the amber.
        car.committed =
            toStopLine < car.speed * car.speed / (2.0f * driver_.comfortBraking) && toStopLine > 0.0f;
    }
    car.speed = std::max(0.0f, car.speed + accelerations_[slot] * dt);
    float move = car.speed * dt;
    // Whatever the model says, a car never drives into what is ahead of it.
    const float room = std::max(0.0f, gaps_[slot] - 0.05f);
    // Example: with 0.25 m of gap and dt 0.1, a car at 5 m/s would move 0.5 m; it moves 0.2 m and
    // its speed drops to 2 m/s.
    if (move > room) {
        move = room;
        car.speed = std::min(car.speed, room / dt);
    }
    car.along += move;
    if (car.lane >= 0) {
        const float length = graph_.lanes[car.lane].length();
        if (car.along >= length) {
            if (endJunction_[car.lane] < 0) {
                remove(slot);  // off the map
                return;
            }
            // The first pass may have cleared two cars for crossing paths; asking again here sees
            // those already inside. The refused one is put back on the line and stopped.
            if (mayEnter(slot, time)) {
                car.junction = endJunction_[car.lane];
                car.connection = car.nextConnection;
                car.lane = -1;
                // The overshoot carries into the junction path, so no distance is lost; the block
                // below then runs in the same step, in case the path is shorter than that.
                car.along -= length;
            } else {
                car.along = length;
                car.speed = 0.0f;
            }
        }
    }
    if (car.lane < 0) {
        const JunctionPath& path = paths_.path(car.junction, car.connection);
        if (car.along >= path.length) {
            const int next = graph_.junctions[car.junction].connections[car.connection].toLane;
            enterLane(car, next, car.along - path.length);
        }
    }
    car.standing = car.speed < kStopped ? car.standing + dt : 0.0f;
    updatePose(car);
}

// Takes the first free slot and returns -1 when all are in use. `lane` must be a valid index, and
// nearby cars are not checked; pickLane() does that for cars the flow brings in.
int TrafficFlow::place(int lane, float along, float speed, int kind) {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        TrafficCar& car = cars_[i];
        if (car.active) continue;
        // A full reset, so a reused slot keeps no hold, commitment or standing time from its last
        // car.
        car = TrafficCar{};
        car.active = true;
        car.kind = std::clamp(kind, 0, static_cast<int>(kinds_.size()) - 1);
        car.length = kinds_[car.kind].length;
        car.speedFactor = random_.range(0.85f, 1.1f);
        car.speed = speed;
        car.serial = ++serials_;
        enterLane(car, lane, std::clamp(along, 0.0f, graph_.lanes[lane].length()));
        updatePose(car);
        ++active_;
        return static_cast<int>(i);
    }
    return -1;
}

void TrafficFlow::remove(int slot) {
    // Ignoring slots already empty keeps active_ from being counted down twice.
    if (slot < 0 || slot >= static_cast<int>(cars_.size()) || !cars_[slot].active) return;
    cars_[slot].active = false;
    --active_;
}

void TrafficFlow::hold(int slot, bool held) {
    if (slot < 0 || slot >= static_cast<int>(cars_.size()) || !cars_[slot].active) return;
    cars_[slot].held = held;
    if (held) cars_[slot].speed = 0.0f;
}

// One random try; -1 means the spot was in view or within 15 m, in a straight line, of a car on
// whatever lane. Failed tries use up random numbers too, so visibility affects the later draws.
int TrafficFlow::pickLane(float& along, const TrafficSurroundings& world) {
    if (graph_.lanes.empty()) return -1;
    const int lane = random_.range(0, static_cast<int>(graph_.lanes.size()));
    const Lane& l = graph_.lanes[lane];
    along = random_.range(0.0f, l.length());
    if (!world.outOfSight(l.pointAt(along))) return -1;
    for (const TrafficCar& other : cars_)
        if (other.active && glm::length(other.position - l.pointAt(along)) < kSpawnClearance) return -1;
    return lane;
}

void TrafficFlow::keepDensity(float dt, const TrafficSurroundings& world) {
    spawnWait_ -= dt;
    if (!keepsDensity_ || active_ >= density_ || spawnWait_ > 0.0f) return;
    // Set before the try, so a failed one also waits 0.1 s before the next.
    spawnWait_ = 0.1f;
    float along = 0.0f;
    const int lane = pickLane(along, world);
    if (lane < 0) return;
    float total = 0.0f;
    for (const CarKind& k : kinds_)
        total += k.weight;
    float pick = random_.range(0.0f, total);
    int kind = 0;
    // With weights 3 and 1 and a pick of 3.5, the first leaves 0.5 and the second -0.5, giving
    // kind 1. If rounding leaves a remainder, the last kind is used.
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        pick -= kinds_[k].weight;
        kind = static_cast<int>(k);
        if (pick <= 0.0f) break;
    }
    place(lane, along, graph_.lanes[lane].speed * 0.6f, kind);
}

void TrafficFlow::takeAwayStuck(const TrafficSurroundings& world) {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const TrafficCar& car = cars_[i];
        if (!car.active || !world.outOfSight(car.position)) continue;
        // Worked out anew per car because remove() lowers active_: with 22 cars and a density of
        // 20, two go for this reason and the rest stay.
        const bool tooMany = keepsDensity_ && active_ > density_;
        if (car.standing > driver_.standingBeforeGivingUp || tooMany) remove(static_cast<int>(i));
    }
}

void TrafficFlow::step(float dt, double time, const TrafficSurroundings& world) {
    // Also guards the division by dt in advance().
    if (dt <= 0.0f) return;
    // Every car decides from the same picture of the road, then all move; a car that enters a
    // junction at once counts for the ones after it, so two never take crossing paths together.
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        if (!cars_[i].active) continue;
        const Leader leader = leaderOf(static_cast<int>(i), time, world);
        gaps_[i] = leader.gap;
        // Braking is capped at four times the comfortable rate, 12 m/s² by default, since the
        // model's value explodes at tiny gaps; the gap limit in advance() covers what that leaves.
        accelerations_[i] =
            std::max(acceleration(cars_[i], laneSpeed(cars_[i]), leader), -4.0f * driver_.comfortBraking);
    }
    for (std::size_t i = 0; i < cars_.size(); ++i)
        if (cars_[i].active) advance(static_cast<int>(i), dt, time);
    takeAwayStuck(world);
    keepDensity(dt, world);
}

// Fingerprint for comparing two runs. Fields are mixed one by one so struct padding stays out.
// Pose is left out as it follows from the place on the road; a difference in nextConnection or
// standing time shows only once it changes a hashed field or removes a car.
std::uint64_t TrafficFlow::stateHash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (const TrafficCar& car : cars_) {
        if (!car.active) continue;
        mix(&car.serial, sizeof car.serial);
        mix(&car.lane, sizeof car.lane);
        mix(&car.connection, sizeof car.connection);
        mix(&car.along, sizeof car.along);
        mix(&car.speed, sizeof car.speed);
        mix(&car.held, sizeof car.held);
    }
    return h;
}

}  // namespace traffic
