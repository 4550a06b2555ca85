#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/content/Asset.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// A side in a fight, shared by every vehicle, agent and trackable on it. Teams are compared by
/// address; `hostileTeams` names the sides this one fights.
class Team final : public engine::Asset {
public:
    glm::vec4 defaultColor{0.0f};
    std::vector<Team*> hostileTeams;

    const glm::vec4& DefaultColor() const { return defaultColor; }
    /// The list itself: target selectors may share it rather than copy it.
    std::vector<Team*>& HostileTeams() { return hostileTeams; }
    const std::vector<Team*>& HostileTeams() const { return hostileTeams; }
    void SetHostileTeams(std::vector<Team*> teams) { hostileTeams = std::move(teams); }

    static void describe(engine::Schema<Team>& s);
};

}  // namespace Halden::Skirmish
