/*
 * Makes detached node trees from JSON in two passes. buildNode walks the JSON, makes nodes,
 * attaches components and lists them in pending_; finishComponents then resets and fills them.
 * Because pending_ points into the JSON, that JSON must stay in place until build returns.
 * placeTemplate edits a copy of a template's JSON when a placement asks for changes, and
 * buildTemplate builds it with a context of its own. Contexts of copies inside copies collect in
 * nested_ until resolveInstance runs their queued work for the outermost one. Bad input is
 * reported on the ReadContext and the build carries on.
 */
#include "engine/content/NodeBuilder.h"

#include <utility>

#include "engine/content/CodecJson.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/DeferResets.h"
#include "engine/content/Schema.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// Keys without a branch in readProperties, such as "components" and "children", are listed too:
// buildNode handles those, and they must not be reported as unknown there.
constexpr std::string_view kNodeKeys[] = {"name",      "active",     "tag",        "layer",    "position",
                                          "rotation",  "scale",      "components", "children", "template",
                                          "overrides", "placements", "disable"};

bool isNodeKey(std::string_view k) {
    for (auto n : kNodeKeys) {
        if (n == k) return true;
    }
    return false;
}

/// Finds the node object at a '/'-separated path of child names below `root`.
Json* findNodeJson(Json& root, std::string_view path) {
    // An empty path, "." and "/" all leave the loop with `root` itself, and "Arm//Lamp" finds the
    // same node as "Arm/Lamp".
    Json* current = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        Json* next = nullptr;
        if (current->contains("children") && (*current)["children"].is_array()) {
            for (auto& child : (*current)["children"]) {
                // The first child with the name wins. A child without a name reads as "", which
                // cannot match because empty parts were skipped above.
                if (child.is_object() && child.value("name", std::string()) == part) {
                    next = &child;
                    break;
                }
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current;
}

}  // namespace

// Each key stands alone: a bad one is reported and skipped, and the others still apply. In
// "Arm/Lamp#Light.color/0" the '#' is at 8 and the '.' at 14, which gives node "Arm/Lamp", type
// "Light" and field "color/0", written through the JSON pointer "/color/0".
void applyOverrides(Json& root, const Json& overrides, ReadContext& ctx,
                    const Template::Parameters& parameters) {
    if (!overrides.is_object())
        return ctx.error("expected an object of overrides, got " + describeJson(overrides));
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        ReadContext::Step step(ctx, it.key());
        std::string key = it.key();
        // A key without '#' or '.' cannot be a full address, so it is looked up as a parameter and
        // swapped for the address stored under it. From there on both kinds take the same path.
        if (key.find_first_of("#.") == std::string::npos) {
            const auto parameter = parameters.find(key);
            if (parameter == parameters.end()) {
                std::string known;
                for (const auto& [name, _] : parameters)
                    known += (known.empty() ? "" : ", ") + name;
                ctx.error("the template has no parameter \"" + key + "\"" +
                          (known.empty() ? std::string() : " (it has " + known + ")"));
                continue;
            }
            key = parameter->second;
        }
        const std::size_t hash = key.find('#');
        // With a '#' the search starts there, so dots in the node names before it are passed over.
        // Without one the first dot ends the path: "Lamp.active" is property "active" of node
        // "Lamp", and ".active" is the root's.
        const std::size_t dot = key.find('.', hash == std::string::npos ? 0 : hash);
        if (dot == std::string::npos) {
            ctx.error("override key must be \"Path#Type.field\" or \"Path.property\", got \"" + key + "\"");
            continue;
        }
        const std::string nodePath = key.substr(0, hash == std::string::npos ? dot : hash);
        Json* node = findNodeJson(root, nodePath);
        if (!node) {
            ctx.error("override \"" + key + "\": the template has no node \"" + nodePath + "\"");
            continue;
        }
        // Without a '#' the value goes on the node's own JSON; with one, on the first listed
        // component of that type.
        Json* target = node;
        if (hash != std::string::npos) {
            const std::string type = key.substr(hash + 1, dot - hash - 1);
            target = nullptr;
            if (node->contains("components") && (*node)["components"].is_array()) {
                for (auto& c : (*node)["components"]) {
                    if (c.is_object() && c.value("type", std::string()) == type) {
                        target = &c;
                        break;
                    }
                }
            }
            if (!target) {
                ctx.error("override \"" + key + "\": node \"" + nodePath + "\" has no " + type +
                          " component");
                continue;
            }
        }
        const std::string field = key.substr(dot + 1);
        // The pointer creates a member that is not there yet, but the library throws when it is
        // malformed or steps into a plain value such as a number. Catching here keeps one bad key
        // from ending the whole load.
        try {
            (*target)[Json::json_pointer("/" + field)] = it.value();
        } catch (const Json::exception& e) {
            ctx.error("override \"" + key + "\": " + e.what());
        }
    }
}

// Writes the keys content itself uses, "active" on a node and "enabled" on a component, so
// readProperties and readComponents act on them later without a special case. "#Light" has an
// empty path and so means a component of the root.
void applyDisabled(Json& root, const Json& parts, ReadContext& ctx, std::string_view templateName) {
    if (!parts.is_array())
        return ctx.error("expected an array of parts to switch off (\"Path\" or \"Path#Type\"), got " +
                         describeJson(parts));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ReadContext::Step step(ctx, i);
        if (!parts[i].is_string()) {
            ctx.error("expected a part path (\"Path\" or \"Path#Type\"), got " + describeJson(parts[i]));
            continue;
        }
        const std::string part = parts[i].get<std::string>();
        const std::size_t hash = part.find('#');
        // Without a '#', `hash` is npos and the whole entry is the node path.
        const std::string nodePath = part.substr(0, hash);
        Json* node = findNodeJson(root, nodePath);
        if (!node) {
            ctx.error("template \"" + std::string(templateName) + "\" has no node \"" + nodePath +
                      "\" to switch off");
            continue;
        }
        if (hash == std::string::npos) {
            (*node)["active"] = false;
            continue;
        }
        const std::string type = part.substr(hash + 1);
        Json* component = nullptr;
        if (node->contains("components") && (*node)["components"].is_array()) {
            for (auto& c : (*node)["components"]) {
                if (c.is_object() && c.value("type", std::string()) == type) {
                    component = &c;
                    break;
                }
            }
        }
        if (!component) {
            ctx.error("template \"" + std::string(templateName) + "\": node \"" + nodePath + "\" has no " +
                      type + " component to switch off");
            continue;
        }
        (*component)["enabled"] = false;
    }
}

// Re-entered through buildTemplate for each placed template that buildNode meets. Swapping the
// list out keeps the inner finishComponents from resetting, reading and clearing components of the
// outer tree while that tree is still being made.
std::unique_ptr<Node> NodeBuilder::build(const Json& j, ReadContext& ctx) {
    // Nested builds (placed templates) keep their own list and finish on their own.
    std::vector<PendingComponent> outer = std::exchange(pending_, {});
    std::unique_ptr<Node> node;
    {
        // This scope has to close before finishComponents, which runs the resets itself once the
        // whole subtree stands.
        DeferResets defer;
        node = buildNode(j, ctx);
    }
    finishComponents(ctx);
    pending_ = std::move(outer);
    return node;
}

void NodeBuilder::finishComponents(ReadContext& ctx) {
    // All resets run before any field is read. In a single loop, a later component's reset could
    // overwrite what content had just set on an earlier one.
    for (const PendingComponent& p : pending_)
        p.component->runReset();
    Node* savedNode = ctx.currentNode;
    for (const PendingComponent& p : pending_) {
        // The walk has left this component by now, so the pointer saved by readComponents is put
        // back to make errors name the right place in the file.
        ReadContext::At at(ctx, p.pointer);
        ctx.currentNode = p.node;
        // "type" and "enabled" were already used by readComponents and are passed as keys that are
        // not fields.
        readFields(*p.type, p.type->fromObject(p.component), *p.json, ctx, {"type", "enabled"});
    }
    ctx.currentNode = savedNode;
    pending_.clear();
}

std::unique_ptr<Node> NodeBuilder::buildNode(const Json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("expected a node object, got " + describeJson(j));
        return std::make_unique<Node>("Node");
    }
    // Decided before anything else is read: a placement gets its parts from the template, and only
    // its own properties are read from `j`.
    if (j.contains("template")) return buildPlacement(j, ctx);

    auto node = std::make_unique<Node>("Node");
    readProperties(*node, j, ctx);
    if (j.contains("components")) {
        ReadContext::Step step(ctx, "components");
        readComponents(*node, j["components"], ctx);
    }
    if (j.contains("children")) {
        ReadContext::Step step(ctx, "children");
        const Json& children = j["children"];
        if (!children.is_array()) {
            ctx.error("expected an array of nodes, got " + describeJson(children));
        } else {
            for (std::size_t i = 0; i < children.size(); ++i) {
                ReadContext::Step childStep(ctx, i);
                node->adopt(buildNode(children[i], ctx));
            }
        }
    }
    // Placements come after the listed children, so the numbers in their names count those
    // children too.
    if (j.contains("placements")) {
        ReadContext::Step step(ctx, "placements");
        buildPlacementRows(*node, j["placements"], ctx);
    }
    return node;
}

void NodeBuilder::buildPlacementRows(Node& parent, const Json& rows, ReadContext& ctx) {
    if (!rows.is_array()) return ctx.error("expected an array of placements, got " + describeJson(rows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ReadContext::Step rowStep(ctx, i);
        const Json& row = rows[i];
        // The fields go by position, so overrides need a yaw before them: a row with overrides has
        // exactly four items, and a three-item row ends with the yaw.
        if (!row.is_array() || row.size() < 2 || row.size() > 4) {
            ctx.error(
                "expected a placement [template, [x, y, z], yaw, {overrides}] (yaw and overrides "
                "optional), got " +
                describeJson(row));
            continue;
        }
        const Json* overrides = row.size() == 4 ? &row[3] : nullptr;
        std::unique_ptr<Node> placed = placeTemplate(row[0], overrides, "0", "3", ctx);
        // The number is the child count before this one is adopted. Under a parent with two
        // children, a template whose root is "Tree" becomes "Tree2"; a row rejected above adds no
        // child and uses up no number.
        placed->setName(placed->name() + std::to_string(parent.childCount()));
        {
            ReadContext::Step step(ctx, 1);
            // The row's position replaces the template root's, while a row without a yaw leaves
            // the root's rotation as the template set it.
            glm::vec3 p{0.0f};
            Codec<glm::vec3>::read(row[1], p, ctx);
            placed->setLocalPosition(p);
        }
        if (row.size() >= 3) {
            ReadContext::Step step(ctx, 2);
            if (!row[2].is_number()) {
                ctx.error("expected a turn about the vertical axis in degrees, got " + describeJson(row[2]));
            } else {
                glm::quat q{1, 0, 0, 0};
                // The yaw is passed on as the three-angle form of a rotation, so 90 is read as [0,
                // 90, 0], by the same codec as a node's "rotation".
                Codec<glm::quat>::read(Json::array({0, row[2], 0}), q, ctx);
                placed->setLocalRotation(q);
            }
        }
        parent.adopt(std::move(placed));
    }
}

// Sets just the properties present in `j`, which lets buildPlacement run it over a finished
// template root without undoing the rest.
void NodeBuilder::readProperties(Node& node, const Json& j, ReadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        ReadContext::Step step(ctx, key);
        if (!isNodeKey(key)) {
            ctx.error("unknown node property '" + key + "'");
        } else if (key == "name") {
            std::string name;
            Codec<std::string>::read(v, name, ctx);
            node.setName(std::move(name));
        } else if (key == "active") {
            bool active = true;
            Codec<bool>::read(v, active, ctx);
            node.setActive(active);
        } else if (key == "tag") {
            std::string tag;
            Codec<std::string>::read(v, tag, ctx);
            node.setTag(std::move(tag));
        } else if (key == "layer") {
            if (v.is_string()) {
                const int layer = Layers::nameToLayer(v.get<std::string>());
                if (layer < 0) ctx.error("unknown layer " + describeJson(v));
                // An unknown name gives -1 or lower, which is reported and then clamped to layer
                // 0. A number out of range is reported too, but leaves the layer as it was.
                node.setLayer(std::max(layer, 0));
            } else if (v.is_number_integer() && v.get<std::int64_t>() >= 0 &&
                       v.get<std::int64_t>() < Layers::kCount) {
                node.setLayer(static_cast<int>(v.get<std::int64_t>()));
            } else {
                ctx.error("expected a layer name or 0 to 31, got " + describeJson(v));
            }
        } else if (key == "position") {
            glm::vec3 p{0.0f};
            Codec<glm::vec3>::read(v, p, ctx);
            node.setLocalPosition(p);
        } else if (key == "rotation") {
            // Four numbers are a quaternion in x, y, z, w order, while the glm constructor takes w
            // first: [0, 0, 0, 1] becomes quat(1, 0, 0, 0), no rotation. Other shapes go to the
            // quaternion codec.
            if (v.is_array() && v.size() == 4) {
                glm::vec4 q{0, 0, 0, 1};
                Codec<glm::vec4>::read(v, q, ctx);
                node.setLocalRotation(glm::quat(q.w, q.x, q.y, q.z));
            } else {
                glm::quat q{1, 0, 0, 0};
                Codec<glm::quat>::read(v, q, ctx);
                node.setLocalRotation(q);
            }
        } else if (key == "scale") {
            glm::vec3 s{1.0f};
            // A single number scales all axes alike, so 2 means (2, 2, 2).
            if (v.is_number()) {
                float uniform = 1.0f;
                Codec<float>::read(v, uniform, ctx);
                s = glm::vec3(uniform);
            } else {
                Codec<glm::vec3>::read(v, s, ctx);
            }
            node.setLocalScale(s);
        }
    }
    // Both keys pass isNodeKey, so without this check they would be ignored in silence on a node
    // that places no template.
    for (const char* key : {"overrides", "disable"}) {
        if (j.contains(key) && !j.contains("template")) {
            ReadContext::Step step(ctx, key);
            ctx.error(key == std::string_view("overrides")
                          ? "overrides only apply to a placed template"
                          : "a list of parts to switch off only applies to a placed template");
        }
    }
}

// Attaches components in list order but reads none of their fields, since those wait for
// finishComponents. A bad entry is skipped and the others are still attached.
void NodeBuilder::readComponents(Node& node, const Json& list, ReadContext& ctx) {
    if (!list.is_array()) return ctx.error("expected an array of components, got " + describeJson(list));
    const TypeRegistry& registry = TypeRegistry::instance();
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step step(ctx, i);
        const Json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.error("expected a component object with a \"type\", got " + describeJson(c));
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = registry.find(type);
        if (!info || info->kind != TypeKind::Component) {
            ReadContext::Step typeStep(ctx, "type");
            ctx.error("unknown component type \"" + type + "\"");
            continue;
        }
        Component* component = node.attach(info->createComponent());
        if (c.contains("enabled")) {
            ReadContext::Step enabledStep(ctx, "enabled");
            bool enabled = true;
            Codec<bool>::read(c["enabled"], enabled, ctx);
            component->setEnabled(enabled);
        }
        // Keeps a pointer to the entry and a copy of the path, because `step` is gone when
        // finishComponents runs. The JSON behind `list` therefore has to outlive the build.
        pending_.push_back({component, info, &c, ctx.pointer(), &node});
    }
}

std::unique_ptr<Node> NodeBuilder::buildPlacement(const Json& j, ReadContext& ctx) {
    std::unique_ptr<Node> node =
        placeTemplate(j["template"], j.contains("overrides") ? &j["overrides"] : nullptr, "template",
                      "overrides", ctx, j.contains("disable") ? &j["disable"] : nullptr);
    // The placement's own properties win over the template root's.
    Json props = Json::object();
    // The three placement keys are left out because placeTemplate has dealt with them. With
    // "template" gone, an "overrides" or "disable" left in `props` would trip the check at the end
    // of readProperties.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "template" && it.key() != "overrides" && it.key() != "disable")
            props[it.key()] = it.value();
    }
    // These parts are reported and then dropped, as readProperties does nothing with them.
    if (props.contains("components") || props.contains("children") || props.contains("placements")) {
        ctx.error("a placed template takes \"overrides\", not components, children or placements");
    }
    readProperties(*node, props, ctx);
    return node;
}

// Returns a node in every case: a plain one named "Node" stands in after a failed lookup, so
// callers can set properties on it without a null check.
std::unique_ptr<Node> NodeBuilder::placeTemplate(const Json& templateName, const Json* overrides,
                                                 std::string_view templateKey, std::string_view overridesKey,
                                                 ReadContext& ctx, const Json* disable) {
    std::string name;
    {
        ReadContext::Step step(ctx, templateKey);
        if (!templateName.is_string()) {
            ctx.error("expected a template name, got " + describeJson(templateName));
            return std::make_unique<Node>("Node");
        }
        name = templateName.get<std::string>();
    }
    std::string error;
    const Template* t = library_ ? library_->findTemplate(name, error) : nullptr;
    if (!t) {
        ReadContext::Step step(ctx, templateKey);
        // `error` is still empty when there is no library to ask, which is what the first message
        // is for.
        ctx.error(error.empty() ? "no content library to find template \"" + name + "\"" : error);
        return std::make_unique<Node>("Node");
    }
    // The set lives on the library, so it also covers nested placements. If A places B and B
    // places A, the second A is found here and the recursion stops. The name is erased after the
    // build, so placing a template twice side by side is fine.
    if (library_->expandingTemplates_.count(t->name)) {
        ctx.error("template \"" + t->name + "\" places itself");
        return std::make_unique<Node>("Node");
    }
    std::unique_ptr<Node> node;
    library_->expandingTemplates_.insert(t->name);
    if (overrides || disable) {
        // The library's template serves other placements as well, so the changes go into a copy.
        // It lives until buildTemplate returns, which the pointers in pending_ rely on.
        Template placed = *t;
        placed.prototype.reset();  // the overrides make it a different template
        placed.compiled = false;
        if (overrides) {
            ReadContext::Step step(ctx, overridesKey);
            applyOverrides(placed.root, *overrides, ctx, t->parameters);
        }
        // Runs after the overrides, so a part listed here stays off even if an override sets
        // "Lamp.active" to true.
        if (disable) {
            ReadContext::Step step(ctx, "disable");
            applyDisabled(placed.root, *disable, ctx, t->name);
        }
        node = buildTemplate(placed, ctx);
    } else {
        node = buildTemplate(*t, ctx);
    }
    library_->expandingTemplates_.erase(t->name);
    return node;
}

// Errors from the template's file gather in `inner` and reach `outer` with the template's name in
// front. For a nested copy that happens later, in resolveInstance.
std::unique_ptr<Node> NodeBuilder::buildTemplate(const Template& t, ReadContext& outer) {
    auto inner = std::make_unique<ReadContext>(library_, t.file);
    // Marks where this copy's own nested copies begin, so that resolving takes just those and
    // leaves earlier entries alone.
    const std::size_t firstNested = nested_.size();
    ++copyDepth_;
    std::unique_ptr<Node> node = build(t.root, *inner);
    --copyDepth_;
    inner->root = node.get();
    // With B placed inside A, the depth is 1 after B is built, so B is queued; it is 0 after A,
    // which then resolves both. The pointer is saved because `outer` will have moved on by that
    // time.
    if (copyDepth_ > 0) {
        // The copy around this one is not finished: "~/" paths cannot be resolved yet.
        nested_.push_back({std::move(inner), &outer, outer.pointer(), t.name});
        return node;
    }
    resolveInstance(node.get(), *inner, firstNested);
    for (const auto& e : inner->errors())
        outer.error("in template \"" + t.name + "\": " + e);
    return node;
}

// Raising the depth makes each template placed inside queue itself instead of resolving alone.
// Errors stay in `ctx`, as there is no outer file to hand them to.
std::unique_ptr<Node> NodeBuilder::buildInstance(const Json& root, ReadContext& ctx) {
    const std::size_t firstNested = nested_.size();
    ++copyDepth_;
    std::unique_ptr<Node> node = build(root, ctx);
    --copyDepth_;
    ctx.root = node.get();
    resolveInstance(node.get(), ctx, firstNested);
    return node;
}

void NodeBuilder::resolveInstance(Node* host, ReadContext& ctx, std::size_t firstNested) {
    // The host must be set before the queued work runs, since that work may look up "~/" paths.
    ctx.host = host;
    ctx.runDeferred();
    // A copy is listed after the copies inside it, so each copy's errors reach the file that
    // placed it before that file's own errors are handed on.
    for (std::size_t i = firstNested; i < nested_.size(); ++i) {
        // If A holds B and B holds C, the list is C, B. C's errors go to B's context first, then
        // B's, now including C's, go to A's.
        NestedCopy& copy = nested_[i];
        copy.ctx->host = host;
        copy.ctx->runDeferred();
        ReadContext::At at(*copy.placedIn, copy.pointer);
        for (const auto& e : copy.ctx->errors())
            copy.placedIn->error("in template \"" + copy.name + "\": " + e);
    }
    // Drops the resolved contexts; entries before `firstNested` belong to a copy still being
    // built.
    nested_.resize(firstNested);
}

}  // namespace engine
