#pragma once
// Turns node JSON into detached node trees: properties, components with their fields, children,
// placed templates with their overrides, and rows of placements. The tree and every listed component are made
// first; then each component's reset() runs (so it sees its node in place and its siblings
// present, as code-built objects do), then content values apply. References and bindings are
// queued on the read context and resolved once the caller's whole tree exists; those of a copy
// placed inside another copy wait for the outermost one, whose root their "~/" paths start from.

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
    /// Builds a copy of a template as a self-contained tree: its "/" paths point into the copy,
    /// "~/" paths in it and in the copies placed inside it too.
    std::unique_ptr<Node> buildTemplate(const Template& t, ReadContext& outer);
    /// Builds a template's root node as the outermost copy in `ctx` (its file's context) and
    /// resolves its references: "/" and "~/" both mean that root.
    std::unique_ptr<Node> buildInstance(const Json& root, ReadContext& ctx);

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
    /// A copy of the named template with `overrides` and the parts listed in `disable` switched
    /// off (either may be null); `templateKey` and `overridesKey` are where the first two sit in
    /// the file, for messages.
    std::unique_ptr<Node> placeTemplate(const Json& name, const Json* overrides, std::string_view templateKey,
                                        std::string_view overridesKey, ReadContext& ctx,
                                        const Json* disable = nullptr);
    /// "placements": [[template, [x, y, z], yaw, {overrides}], ...], each a child named after its
    /// template's root and its index among the children.
    void buildPlacementRows(Node& parent, const Json& rows, ReadContext& ctx);
    void readProperties(Node& node, const Json& j, ReadContext& ctx);
    void readComponents(Node& node, const Json& list, ReadContext& ctx);

    /// A copy placed inside another one, whose references wait for the outermost copy.
    struct NestedCopy {
        std::unique_ptr<ReadContext> ctx;
        ReadContext* placedIn;  ///< the context of the file that placed it, for its errors
        std::string pointer;    ///< where in that file
        std::string name;       ///< the template's name
    };
    /// Resolves the references of `ctx` and of every nested copy made since `firstNested`,
    /// with `host` as "~/", and hands their errors up to the files that placed them.
    void resolveInstance(Node* host, ReadContext& ctx, std::size_t firstNested);

    ContentLibrary* library_;
    std::vector<PendingComponent> pending_;
    int copyDepth_ = 0;  ///< how many template copies are being built around the current node
    std::vector<NestedCopy> nested_;
};

/// Switches off the listed parts of a template's root JSON: "Path" makes a node inactive,
/// "Path#Type" disables its first component of that type. Errors name the entry and the path.
void applyDisabled(Json& root, const Json& parts, ReadContext& ctx, std::string_view templateName);
/// Applies {"Child/Path#Type.field/sub": value, "Child/Path.active": false} to a template's
/// root JSON; a key without '#' or '.' names one of the template's `parameters`. Errors name the
/// override key.
void applyOverrides(Json& root, const Json& overrides, ReadContext& ctx,
                    const Template::Parameters& parameters = {});

}  // namespace engine
