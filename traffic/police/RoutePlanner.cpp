#include "traffic/police/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace traffic::police {

namespace {

/// Metres a lane change costs on top of the way, so a route only changes lanes for a turn it needs.
constexpr float kLaneChangeCost = 10.0f;

float alongLane(const Lane& lane, const glm::vec3& p) {
    return std::clamp(glm::dot(p - lane.start, lane.direction()), 0.0f, lane.length());
}

/// Where a turn's two lanes would meet, when `to` is a turn off `from` through a junction: driving
/// by it keeps a car wide of the corner it turns round.
void addCorner(const Lane& from, const Lane& to, std::vector<glm::vec3>& route) {
    const glm::vec3 a = from.direction(), b = to.direction();
    const float cross = a.x * b.z - a.z * b.x;
    if (std::abs(cross) < 0.5f) return;  // straight on, or a U-turn
    const glm::vec3 d = to.start - from.end;
    const float t = (d.x * b.z - d.z * b.x) / cross;
    const float u = (d.x * a.z - d.z * a.x) / cross;
    if (t > 0.0f && u < 0.0f) route.push_back(from.end + a * t);
}

}  // namespace

RoutePlanner::RoutePlanner(const RoadGraph& graph) : graph_(graph) {
    const std::size_t n = graph.lanes.size();
    cost_.resize(n);
    cameFrom_.resize(n);
    closed_.resize(n);
    lanes_.reserve(n);
    successorStart_.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        successorStart_.push_back(static_cast<int>(successors_.size()));
        for (const Connection* c : graph.exitsOf(static_cast<int>(i)))
            successors_.push_back(c->toLane);
    }
    successorStart_.push_back(static_cast<int>(successors_.size()));
    // Every relaxed connection pushes once at most.
    open_.reserve(successors_.size() + n + 1);
}

int RoutePlanner::laneFor(const glm::vec3& position, const glm::vec3& heading, float maxDistance) const {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(graph_.lanes.size()); ++i) {
        const float d = graph_.distanceToLane(i, position);
        if (d > maxDistance) continue;
        // A lane running against the car counts as if it were 10 m further away.
        const float against = glm::dot(graph_.lanes[i].direction(), heading) < 0.0f ? 10.0f : 0.0f;
        const float score = d + against;
        if (score < bestScore) bestScore = score, best = i;
    }
    return best;
}

void RoutePlanner::relax(int from, int to, float cost, const glm::vec3& target) {
    if (closed_[to] || cost >= cost_[to]) return;
    cost_[to] = cost;
    cameFrom_[to] = from;
    open_.push_back({cost + glm::distance(graph_.lanes[to].end, target), to});
    std::push_heap(open_.begin(), open_.end());
}

bool RoutePlanner::plan(const glm::vec3& from, int startLane, const glm::vec3& target,
                        std::vector<glm::vec3>& route) {
    route.clear();
    const int n = static_cast<int>(graph_.lanes.size());
    const int goal = graph_.nearestLane(target, 1.0e6f);
    if (startLane < 0 || startLane >= n || goal < 0) return false;
    std::fill(cost_.begin(), cost_.end(), std::numeric_limits<float>::max());
    std::fill(cameFrom_.begin(), cameFrom_.end(), -1);
    std::fill(closed_.begin(), closed_.end(), 0);
    open_.clear();

    const Lane& first = graph_.lanes[startLane];
    cost_[startLane] = first.length() - alongLane(first, from);
    open_.push_back({cost_[startLane] + glm::distance(first.end, target), startLane});
    bool found = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end());
        const int lane = open_.back().lane;
        open_.pop_back();
        if (closed_[lane]) continue;
        closed_[lane] = 1;
        if (lane == goal) {
            found = true;
            break;
        }
        const Lane& here = graph_.lanes[lane];
        for (int s = successorStart_[lane]; s < successorStart_[lane + 1]; ++s) {
            const int to = successors_[s];
            const Lane& next = graph_.lanes[to];
            relax(lane, to, cost_[lane] + glm::distance(here.end, next.start) + next.length(), target);
        }
        // Moving over to the lane beside: the same place on the street, a little dearer.
        if (here.changeTo >= 0) relax(lane, here.changeTo, cost_[lane] + kLaneChangeCost, target);
    }
    if (!found) return false;

    lanes_.clear();
    for (int lane = goal; lane != -1; lane = cameFrom_[lane])
        lanes_.push_back(lane);
    std::reverse(lanes_.begin(), lanes_.end());
    // Each lane's end; a lane that is only crossed to get into the one beside adds nothing (the car
    // drifts over on its way to that lane's end), and a lane entered from a junction adds its start.
    const auto changedInto = [&](std::size_t i) {
        return i > 0 && graph_.lanes[lanes_[i - 1]].changeTo == lanes_[i];
    };
    for (std::size_t i = 0; i + 1 < lanes_.size(); ++i) {
        const Lane& lane = graph_.lanes[lanes_[i]];
        if (lane.changeTo == lanes_[i + 1]) continue;
        if (i > 0 && !changedInto(i)) route.push_back(lane.start);
        route.push_back(lane.end);
        addCorner(lane, graph_.lanes[lanes_[i + 1]], route);
    }
    const Lane& last = graph_.lanes[goal];
    if (lanes_.size() > 1 && !changedInto(lanes_.size() - 1)) route.push_back(last.start);
    route.push_back(last.pointAt(alongLane(last, target)));
    route.push_back(target);
    return true;
}

}  // namespace traffic::police
