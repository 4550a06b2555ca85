#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// The loop of waypoints an AI walks while it has nothing to fight.
class PatrolRoute : public engine::Component {
public:
    std::vector<engine::Ref<engine::Node>> waypoints;

    const std::vector<engine::Ref<engine::Node>>& Waypoints() const { return waypoints; }

    static void describe(engine::Schema<PatrolRoute>& s);
};

}  // namespace Halden::Skirmish
