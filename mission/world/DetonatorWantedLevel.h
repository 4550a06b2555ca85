#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

namespace Halden::Skirmish {
class Detonator;
}

/// The wanted-level actions of a detonator, on the detonator's own node. The detonator names the
/// objects (its `star_two`, `enemy_one`, `enemy_two`, `star_three`, `star_five` fields); a level
/// binds the detonator's events to these actions, for example a car's blast:
///   "onDetonated": [{"target": "/Traffic/Car3/Blast#DetonatorWantedLevel", "call": "mode_three"}]
/// The combat framework knows nothing of the mission world: the actions live here, not on the
/// detonator.
class DetonatorWantedLevel : public engine::Component {
public:
    /// The second star with two enemies: shows `star_two`, `enemy_one` and `enemy_two`, in order.
    void mode_three();
    /// The third star with a robot: shows `star_three`, then spawns through robo_spawn's instance.
    void three_star();
    /// Shows `star_five`.
    void five_star();

    static void describe(engine::Schema<DetonatorWantedLevel>& s);

private:
    /// The detonator beside it; nullptr (reported) when there is none.
    Halden::Skirmish::Detonator* detonator();
};
