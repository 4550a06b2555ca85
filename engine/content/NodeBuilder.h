#pragma once
// Turns node JSON into detached node trees: properties, components with their fields, children,
// and placed templates with their overrides. References and bindings are queued on the read
// context and resolved once the caller's whole tree exists.

#include <memory>

#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"

namespace engine {

class Node;
class ContentLibrary;

class NodeBuilder {
public:
    explicit NodeBuilder(ContentLibrary* library) : library_(library) {}

    /// Builds one node (and its subtree). Returns a node even after errors (check ctx.failed()).
    std::unique_ptr<Node> build(const Json& j, ReadContext& ctx);
    /// Builds a copy of a template as a self-contained tree: its "/" paths point into the copy.
    std::unique_ptr<Node> buildTemplate(const Template& t, ReadContext& outer);

private:
    std::unique_ptr<Node> buildPlacement(const Json& j, ReadContext& ctx);
    void readProperties(Node& node, const Json& j, ReadContext& ctx);
    void readComponents(Node& node, const Json& list, ReadContext& ctx);

    ContentLibrary* library_;
};

/// Applies {"Child/Path#Type.field/sub": value, "Child/Path.active": false} to a template's
/// root JSON. Errors name the override key.
void applyOverrides(Json& root, const Json& overrides, ReadContext& ctx);

}  // namespace engine
