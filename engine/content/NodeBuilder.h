#pragma once
// Turns node JSON into detached node trees: properties, components with their fields, children,
// placed templates with their overrides, and rows of placements. The tree and every listed component are made
// first; then each component's reset() runs (so it sees its node in place and its siblings
// present, as code-built objects do), then content values apply. References and bindings are
// queued on the read context and resolved once the caller's whole tree exists.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"

namespace engine {

class Component;
class Node;
class ContentLibrary;
struct TypeInfo;

class NodeBuilder {
public:
    explicit NodeBuilder(ContentLibrary* library) : library_(library) {}

    /// Builds one node (and its subtree). Returns a node even after errors (check ctx.failed()).
    std::unique_ptr<Node> build(const Json& j, ReadContext& ctx);
    /// Builds a copy of a template as a self-contained tree: its "/" paths point into the copy.
    std::unique_ptr<Node> buildTemplate(const Template& t, ReadContext& outer);

private:
    /// A component made but not yet reset or read.
    struct PendingComponent {
        Component* component;
        const TypeInfo* type;
        const Json* json;
        std::string pointer;
        Node* node;
    };

    std::unique_ptr<Node> buildNode(const Json& j, ReadContext& ctx);
    /// Resets every pending component, then reads their fields.
    void finishComponents(ReadContext& ctx);
    std::unique_ptr<Node> buildPlacement(const Json& j, ReadContext& ctx);
    /// A copy of the named template with `overrides` (may be null) applied; `templateKey` and
    /// `overridesKey` are where those two sit in the file, for messages.
    std::unique_ptr<Node> placeTemplate(const Json& name, const Json* overrides, std::string_view templateKey,
                                        std::string_view overridesKey, ReadContext& ctx);
    /// "placements": [[template, [x, y, z], yaw, {overrides}], ...], each a child named after its
    /// template's root and its index among the children.
    void buildPlacementRows(Node& parent, const Json& rows, ReadContext& ctx);
    void readProperties(Node& node, const Json& j, ReadContext& ctx);
    void readComponents(Node& node, const Json& list, ReadContext& ctx);

    ContentLibrary* library_;
    std::vector<PendingComponent> pending_;
};

/// Applies {"Child/Path#Type.field/sub": value, "Child/Path.active": false} to a template's
/// root JSON; a key without '#' or '.' names one of the template's `parameters`. Errors name the
/// override key.
void applyOverrides(Json& root, const Json& overrides, ReadContext& ctx,
                    const Template::Parameters& parameters = {});

}  // namespace engine
