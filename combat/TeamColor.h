#pragma once

#include <glm/glm.hpp>

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Team;

/// A colour chosen for one team (HUD markers, paint).
struct TeamColor {
    Team* team = nullptr;
    glm::vec4 color{1.0f};

    static void describe(engine::Schema<TeamColor>& s);
};

}  // namespace Halden::Skirmish
