#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace Halden::Skirmish {
class Team;
}

namespace Halden::Skirmish::Radar {

/// A tracker's cheap tests (range, team, type, own vehicle) in the form a frame snapshot of the
/// trackables is checked against. Two equal filters select the same candidates from the same
/// snapshot, which lets a tracker reuse the candidates found for it earlier in the frame.
struct CandidateFilter {
    static constexpr std::size_t kInlineTeams = 4;

    glm::vec3 position{0.0f};
    float reachSquared = -1.0f;
    const engine::Node* root = nullptr;
    std::uint32_t typeMask = 0;
    std::uint32_t teamCount = 0;
    /// The first kInlineTeams teams; beyond that `allTeams` is searched (and filters never match).
    std::array<const Skirmish::Team*, kInlineTeams> teams{};
    const std::vector<Skirmish::Team*>* allTeams = nullptr;

    bool hasTeam(const Skirmish::Team* team) const {
        if (teamCount > kInlineTeams) {
            for (const Skirmish::Team* t : *allTeams)
                if (t == team) return true;
            return false;
        }
        for (std::uint32_t i = 0; i < teamCount; ++i)
            if (teams[i] == team) return true;
        return false;
    }

    friend bool operator==(const CandidateFilter& a, const CandidateFilter& b) {
        return a.teamCount <= kInlineTeams && a.position == b.position && a.reachSquared == b.reachSquared &&
               a.root == b.root && a.typeMask == b.typeMask && a.teamCount == b.teamCount &&
               a.teams == b.teams;
    }
};

}  // namespace Halden::Skirmish::Radar
