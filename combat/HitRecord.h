#pragma once

#include <glm/glm.hpp>

namespace engine {
class Component;
}  // namespace engine

namespace Halden::Skirmish {

/// A ray-cast hit handed to a damage source: the collider component that was hit and the world
/// hit point. Valid only during the call that delivers it.
struct HitRecord {
    engine::Component* collider = nullptr;
    glm::vec3 point{0.0f};
};

}  // namespace Halden::Skirmish
