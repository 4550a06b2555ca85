#include "engine/nav/NavPathFollower.h"

#include <algorithm>

#include "engine/nav/NavMesh.h"

namespace engine::nav {

namespace {

/// The goal may move this far before the path is planned again.
constexpr float kReplanGoalDistance = 1.0f;
/// Straying this far from the leg being walked (pushed, blocked) plans again.
constexpr float kStrayDistance = 3.0f;

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

float NavPathFollower::distanceFromLeg(const glm::vec3& position) const {
    const glm::vec2 p(position.x, position.z);
    const glm::vec2 b(corners_[next_].x, corners_[next_].z);
    const glm::vec2 a = next_ > 0 ? glm::vec2(corners_[next_ - 1].x, corners_[next_ - 1].z) : b;
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

bool NavPathFollower::needsPlan(const NavMesh* mesh, const glm::vec3& position, const glm::vec3& goal) const {
    if (count_ == 0 || plannedMesh_ != mesh->serial()) return true;
    if (flatDistance(goal, plannedGoal_) > kReplanGoalDistance) return true;
    return distanceFromLeg(position) > kStrayDistance;
}

glm::vec3 NavPathFollower::steerPoint(NavMesh* mesh, const glm::vec3& position, const glm::vec3& goal) {
    if (!mesh) {
        count_ = 0;
        return goal;
    }
    if (needsPlan(mesh, position, goal)) {
        const PathResult path = mesh->findPath(position, goal, corners_);
        plannedGoal_ = goal;
        plannedMesh_ = mesh->serial();
        count_ = path.count;
        complete_ = path.complete;
        next_ = std::min<std::size_t>(1, count_ > 0 ? count_ - 1 : 0);
        // No walkable point near the walker or the goal: head straight for the goal.
        if (count_ == 0) return goal;
    }
    while (next_ + 1 < count_ && flatDistance(position, corners_[next_]) < reach_)
        ++next_;
    // The last corner of a complete path is the goal projected onto the mesh: steer at the goal itself,
    // so callers measuring arrival against their goal see it reached.
    if (next_ + 1 == count_ && complete_) return goal;
    return corners_[next_];
}

bool NavPathFollower::atUnreachableEnd(const glm::vec3& position) const {
    return count_ > 0 && !complete_ && next_ + 1 == count_ &&
           flatDistance(position, corners_[next_]) < reach_;
}

}  // namespace engine::nav
