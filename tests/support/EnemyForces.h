#pragma once
// Gameplay-scene tests of the player's rig or the shell switch the levels' enemy forces off, so
// that a fight does not decide what they measure.

#include <string>

#include "engine/core/Node.h"
#include "engine/testing/Harness.h"

/// Switches off the enemy force of gameplay level `level`, or of every level when it is -1.
/// Returns false when a level asked for by index has no enemy force.
inline bool switchOffEnemyForces(engine::testing::Harness& h, int level = -1) {
    constexpr int kLevels = 6;
    bool found = false;
    for (int i = 0; i < kLevels; ++i) {
        if (level >= 0 && i != level) continue;
        if (engine::Node* enemies = h.find("/Levels/Level" + std::to_string(i) + "/Enemies")) {
            enemies->setActive(false);
            found = true;
        }
    }
    return found;
}
