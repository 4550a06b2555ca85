#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}

/// A smooth follower: after every frame's updates it moves its object part of the way towards
/// `player`'s position + `offset`, the part being `smothspeed` x frame time (at most all of it).
class targetCameraFollow : public engine::Component {
public:
    engine::Ref<engine::Node> player;
    glm::vec3 offset{0.0f};
    float smothspeed = 0.0f;

    void afterUpdate() override;

    static void describe(engine::Schema<targetCameraFollow>& s);
};
