#pragma once
// Showing and hiding scene objects that a scene may leave unset.

#include "engine/core/Node.h"

inline void show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->setActive(visible);
}
