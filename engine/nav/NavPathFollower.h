#pragma once
// Steering along a mesh path: given where a walker is and where it wants to go, the point to head
// for now. The path is planned again when the goal moves, when the walker strays from it, or when
// the mesh is rebuilt; without a mesh the goal itself is the point (straight-line movement).
// Nothing is allocated: the corners live in a fixed buffer.

#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine::nav {

class NavMesh;

class NavPathFollower {
public:
    static constexpr std::size_t kMaxCorners = 32;

    /// `reach`: how near (on the ground plane) a corner counts as passed.
    explicit NavPathFollower(float reach = 1.0f) : reach_(reach) {}

    /// The point to walk towards from `position` to reach `goal` on `mesh` (null: `goal`).
    glm::vec3 steerPoint(NavMesh* mesh, const glm::vec3& position, const glm::vec3& goal);
    /// True when the path ends short of the goal (the goal is off the mesh or walled off) and the
    /// walker stands at its end: going on would only press against the obstacle.
    bool atUnreachableEnd(const glm::vec3& position) const;
    /// Forgets the path; the next steerPoint plans afresh.
    void reset() { count_ = 0; }

    std::size_t cornerCount() const { return count_; }
    const glm::vec3& corner(std::size_t i) const { return corners_[i]; }

private:
    bool needsPlan(const NavMesh* mesh, const glm::vec3& position, const glm::vec3& goal) const;
    float distanceFromLeg(const glm::vec3& position) const;

    float reach_;
    std::array<glm::vec3, kMaxCorners> corners_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    bool complete_ = false;
    glm::vec3 plannedGoal_{0.0f};
    std::uint64_t plannedMesh_ = 0;
};

}  // namespace engine::nav
