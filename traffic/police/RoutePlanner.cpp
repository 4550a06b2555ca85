#include "traffic/police/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace traffic::police {

namespace {

float alongLane(const Lane& lane, const glm::vec3& p) {
    return std::clamp(glm::dot(p - lane.start, lane.direction()), 0.0f, lane.length());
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
        for (const Connection* c : graph.exitsOf(static_cast<int>(i))) successors_.push_back(c->toLane);
    }
    successorStart_.push_back(static_cast<int>(successors_.size()));
    // Every relaxed connection pushes once at most.
    open_.reserve(successors_.size() + 1);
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
            const float g = cost_[lane] + glm::distance(here.end, next.start) + next.length();
            if (closed_[to] || g >= cost_[to]) continue;
            cost_[to] = g;
            cameFrom_[to] = lane;
            open_.push_back({g + glm::distance(next.end, target), to});
            std::push_heap(open_.begin(), open_.end());
        }
    }
    if (!found) return false;

    lanes_.clear();
    for (int lane = goal; lane != -1; lane = cameFrom_[lane]) lanes_.push_back(lane);
    std::reverse(lanes_.begin(), lanes_.end());
    for (std::size_t i = 0; i + 1 < lanes_.size(); ++i) {
        const Lane& lane = graph_.lanes[lanes_[i]];
        if (i > 0) route.push_back(lane.start);
        route.push_back(lane.end);
    }
    const Lane& last = graph_.lanes[goal];
    if (lanes_.size() > 1) route.push_back(last.start);
    route.push_back(last.pointAt(alongLane(last, target)));
    route.push_back(target);
    return true;
}

}  // namespace traffic::police
