#pragma once
// Clones a node tree through the type registry's field descriptions: the fast path behind
// template copies and copies of live nodes (no JSON is read or written).

#include <memory>

namespace engine {

class Node;

/// A detached copy of `original` and its subtree: node properties, components of registered
/// types with their described fields and enabled flags, and event bindings. References into the
/// tree point into the copy; references outside it keep their target. Each component's reset()
/// runs once the whole copy exists, before its fields are copied, as in a content build.
std::unique_ptr<Node> cloneTree(const Node& original);

}  // namespace engine
