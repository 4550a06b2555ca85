#pragma once
// State of writing live objects out as content JSON (copying a live node): references into the
// copied subtree become paths from its root, references outside it stay handles to the same
// live objects.

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/core/Object.h"

namespace engine {

class Node;

class WriteContext {
public:
    explicit WriteContext(const Node* root) : root_(root) {}
    /// "/A/B" relative to the copied root when inside it; otherwise a live handle object.
    nlohmann::json nodeReference(const Node* node) const;
    /// A reference to a component: its node's reference plus "#Type".
    nlohmann::json componentReference(const Object* component, const Node* node,
                                      const std::string& type) const;

private:
    const Node* root_;
};

/// Reads a live handle written by WriteContext ({"$object": [index, generation]}); false if not one.
bool readObjectHandle(const nlohmann::json& j, ObjectId& out);

}  // namespace engine
