/*
 * Rotates one node after another in a single apply call, by a mode that decides how much of the
 * target's rotation is taken; positions are not touched.
 */
#include "mechs/TransformFollower.h"

#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void TransformFollower::apply(bool withOffset) const {
    if (!follower || !target) return;
    engine::Node& f = *follower;
    const engine::Node& t = *target;
    switch (rotationFollowType) {
        case TransformRotationFollowType::FullRotation:
            f.setRotation(withOffset ? t.rotation() * engine::quatFromEuler(eulerRotationOffset)
                                     : t.rotation());
            break;
        case TransformRotationFollowType::HorizontalOnly: {
            // Only the heading is kept: a forward of (0.6, 0.8, 0) becomes (1, 0, 0).
            glm::vec3 forward = t.forward();
            forward.y = 0.0f;
            // A target looking straight up or down has no heading to normalize, so the follower
            // keeps its rotation.
            if (glm::length(forward) < 1e-6f) return;
            f.setRotation(engine::lookRotation(glm::normalize(forward), f.up()));
            break;
        }
        case TransformRotationFollowType::LookDirectionOnly:
            // Pitch is followed too, but the up hint is the follower's own, so the target's roll
            // is not copied.
            f.setRotation(engine::lookRotation(t.forward(), f.up()));
            break;
        case TransformRotationFollowType::VerticalOnly:
            break;
    }
}

void TransformFollower::describe(engine::Schema<TransformFollower>& s) {
    s.field("follower", &TransformFollower::follower)
        .field("target", &TransformFollower::target)
        .field("rotationFollowType", &TransformFollower::rotationFollowType)
        .field("eulerRotationOffset", &TransformFollower::eulerRotationOffset);
}

}  // namespace Halden::Skirmish
