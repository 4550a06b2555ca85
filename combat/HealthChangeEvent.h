#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"

namespace engine {
class Node;
}  // namespace engine

namespace Halden::Skirmish {

class HealthModifierType;

/// The signature of every damage and heal call and event: amount, world hit point, kind of
/// damage or healing (may be null) and the root node of what caused it (may be null). The
/// pointers are valid during the call; keep an engine::Ref to hold on to the node.
using HealthChangeEvent = engine::Event<float, glm::vec3, HealthModifierType*, engine::Node*>;

}  // namespace Halden::Skirmish
