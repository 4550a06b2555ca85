#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

/// A trigger volume (on the player's robot, say) that raises the first wanted star in mode 3 when
/// it touches an untagged object, a traffic car or a pedestrian. The star is a run-wide flag: once
/// set it stays set for the rest of the run, across levels, modes and scene loads.
class colision_detect : public engine::Component {
public:
    /// The first wanted star is due; shared by every instance, never cleared during a run.
    static inline bool star_Active = false;

    void onTriggerEnter(engine::Collider& other) override;

    /// Test-only: puts the run-wide flag back to its start value so each test begins from a clean
    /// run. The game never calls it.
    static void resetStarForTests() { star_Active = false; }

    static void describe(engine::Schema<colision_detect>& s);
};
