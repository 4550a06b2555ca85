#pragma once

#include <glm/glm.hpp>

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish::Radar {

/// An axis-aligned box in a trackable's local space: HUD boxes are sized from it and line of
/// sight and lead aim at its centre.
struct TrackingBounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{10.0f};

    glm::vec3 extents() const { return size * 0.5f; }

    static void describe(engine::Schema<TrackingBounds>& s);
};

}  // namespace Halden::Skirmish::Radar
