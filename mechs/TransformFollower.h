#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

enum class TransformRotationFollowType {
    FullRotation = 0,
    HorizontalOnly = 1,
    VerticalOnly = 2,
    LookDirectionOnly = 3
};

/// A part of the model that copies the rotation of a gimbal part.
struct TransformFollower {
    engine::Ref<engine::Node> follower;
    engine::Ref<engine::Node> target;
    TransformRotationFollowType rotationFollowType = TransformRotationFollowType::FullRotation;
    glm::vec3 eulerRotationOffset{0.0f};

    /// Turns the follower after its target. `withOffset`: a full-rotation follower adds
    /// eulerRotationOffset in the target's axes. VerticalOnly never moves it.
    void apply(bool withOffset) const;

    static void describe(engine::Schema<TransformFollower>& s);
};

}  // namespace Halden::Skirmish
