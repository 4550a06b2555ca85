#pragma once
// A node's world pose after each of the last two physics steps (internal), from which a frame
// between steps is shown.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Pose.h"

namespace engine::physics::detail {

struct StepPoses {
    Pose previous;
    Pose current;
    /// The node's pose version when `current` was taken (moved on by the service after a present).
    std::uint32_t version = 0;
    /// `previous` and `current` are two captures, not across a teleport.
    bool valid = false;
    /// The next capture starts afresh: its previous pose is itself.
    bool restart = true;
    /// While placing: the node stood at `current` when the present began.
    bool inSync = false;

    void capture(const Pose& pose, std::uint32_t nodeVersion) {
        previous = restart ? pose : current;
        current = pose;
        version = nodeVersion;
        valid = true;
        restart = false;
    }
    /// Placed, not moved: no glide from the old pose.
    void teleported() { restart = true; }
    /// Moved by code between steps, or no longer shown between steps: shown at its own pose until
    /// the next captures.
    void forget() {
        valid = false;
        restart = true;
    }
    /// The pose `t` of the way from `previous` to `current` (past 1: carried on beyond `current`).
    Pose at(float t) const {
        return {glm::mix(previous.position, current.position, t),
                glm::slerp(previous.rotation, current.rotation, t)};
    }
};

}  // namespace engine::physics::detail
