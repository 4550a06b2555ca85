#pragma once
// A whole-game fight for benchmarks and tests: the first gameplay level's city (without the
// shell, the HUD, the player or the level's own enemies), and `mechs` robots of the real
// templates on two teams, half on the player team up from the south road, half on the enemy
// team down from the north one. Every robot is driven by its AI: a patrol route across the
// streets towards the other team, and one combat zone over the whole street grid. The layout
// and the AI's random numbers come from `seed`, so two arenas of the same options fight the
// same fight.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/testing/Harness.h"

namespace engine {
class Node;
}

namespace battle {

struct ArenaOptions {
    int mechs = 10;
    std::uint64_t seed = 1;
    /// Threads of the physics world's batched queries (1: everything on the calling thread).
    int physicsThreads = 1;
};

class BattleArena {
public:
    explicit BattleArena(ArenaOptions options);
    ~BattleArena();
    BattleArena(const BattleArena&) = delete;
    BattleArena& operator=(const BattleArena&) = delete;

    engine::testing::Harness& harness() { return *harness_; }
    engine::Runtime& runtime() { return harness_->runtime(); }
    void step(int frames) { harness_->step(frames); }

    /// The robots placed, in placement order (empty refs once a robot's node is gone).
    const std::vector<engine::Ref<engine::Node>>& robots() const { return robots_; }
    /// Projectiles launched by every robot's weapons since the arena was built.
    std::uint64_t shotsFired() const { return *shots_; }
    /// Health lost by the robots' damageable parts, summed over every robot still present.
    float damageTaken() const;

private:
    void placeRobots(int count);
    void countShots();

    ArenaOptions options_;
    std::shared_ptr<std::uint64_t> shots_ = std::make_shared<std::uint64_t>(0);
    std::unique_ptr<engine::testing::Harness> harness_;
    std::vector<engine::Ref<engine::Node>> robots_;
};

}  // namespace battle
