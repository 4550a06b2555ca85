/*
 * Both lookups cross-cast a node's components in order with dynamic_cast, so this code needs no
 * concrete UI type and returns nullptr when no component matches.
 */
#include "engine/core/Interaction.h"

#include "engine/core/Node.h"

namespace engine {

Clickable* findClickable(const Node& node) {
    for (const auto& c : node.components()) {
        if (auto* clickable = dynamic_cast<Clickable*>(c.get())) return clickable;
    }
    return nullptr;
}

const TextDisplay* findTextDisplay(const Node& node) {
    for (const auto& c : node.components()) {
        if (auto* text = dynamic_cast<const TextDisplay*>(c.get())) return text;
    }
    return nullptr;
}

}  // namespace engine
