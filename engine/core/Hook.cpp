/*
 * Reports a failed hook as one error line that places its target by node path. Component is tried
 * before node, and a null target fails both casts and gets the plain message.
 */
#include "engine/core/Hook.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine::hook {

void reportFailure(const char* hook, const Object* target, const char* message) noexcept {
    try {
        // A component without a node is logged with "?" as its path.
        if (const auto* c = dynamic_cast<const Component*>(target)) {
            const Node* n = c->node();
            log::error("{} of a component on {} failed: {}", hook, n ? n->path() : "?", message);
        } else if (const auto* n = dynamic_cast<const Node*>(target)) {
            log::error("{} of the node {} failed: {}", hook, n->path(), message);
        } else {
            log::error("{} failed: {}", hook, message);
        }
    } catch (...) {
        // Logging itself failed (out of memory): nothing sensible is left to do.
    }
}

}  // namespace engine::hook
