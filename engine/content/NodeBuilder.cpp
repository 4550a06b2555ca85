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

constexpr std::string_view kNodeKeys[] = {"name",     "active",   "tag",      "layer",
                                          "position", "rotation", "scale",    "components",
                                          "children", "template", "overrides"};

bool isNodeKey(std::string_view k) {
    for (auto n : kNodeKeys) {
        if (n == k) return true;
    }
    return false;
}

/// Finds the node object at a '/'-separated path of child names below `root`.
Json* findNodeJson(Json& root, std::string_view path) {
    Json* current = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        Json* next = nullptr;
        if (current->contains("children") && (*current)["children"].is_array()) {
            for (auto& child : (*current)["children"]) {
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

void applyOverrides(Json& root, const Json& overrides, ReadContext& ctx) {
    if (!overrides.is_object())
        return ctx.error("expected an object of overrides, got " + describeJson(overrides));
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        ReadContext::Step step(ctx, it.key());
        const std::string& key = it.key();
        const std::size_t hash = key.find('#');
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
        try {
            (*target)[Json::json_pointer("/" + field)] = it.value();
        } catch (const Json::exception& e) {
            ctx.error("override \"" + key + "\": " + e.what());
        }
    }
}

std::unique_ptr<Node> NodeBuilder::build(const Json& j, ReadContext& ctx) {
    // Nested builds (placed templates) keep their own list and finish on their own.
    std::vector<PendingComponent> outer = std::exchange(pending_, {});
    std::unique_ptr<Node> node;
    {
        DeferResets defer;
        node = buildNode(j, ctx);
    }
    finishComponents(ctx);
    pending_ = std::move(outer);
    return node;
}

void NodeBuilder::finishComponents(ReadContext& ctx) {
    for (const PendingComponent& p : pending_)
        p.component->runReset();
    Node* savedNode = ctx.currentNode;
    for (const PendingComponent& p : pending_) {
        ReadContext::At at(ctx, p.pointer);
        ctx.currentNode = p.node;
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
    return node;
}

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
    if (j.contains("overrides") && !j.contains("template")) {
        ReadContext::Step step(ctx, "overrides");
        ctx.error("overrides only apply to a placed template");
    }
}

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
        pending_.push_back({component, info, &c, ctx.pointer(), &node});
    }
}

std::unique_ptr<Node> NodeBuilder::buildPlacement(const Json& j, ReadContext& ctx) {
    std::string name;
    {
        ReadContext::Step step(ctx, "template");
        if (!j["template"].is_string()) {
            ctx.error("expected a template name, got " + describeJson(j["template"]));
            return std::make_unique<Node>("Node");
        }
        name = j["template"].get<std::string>();
    }
    std::string error;
    const Template* t = library_ ? library_->findTemplate(name, error) : nullptr;
    if (!t) {
        ReadContext::Step step(ctx, "template");
        ctx.error(error.empty() ? "no content library to find template \"" + name + "\"" : error);
        return std::make_unique<Node>("Node");
    }
    if (library_->expandingTemplates_.count(t->name)) {
        ctx.error("template \"" + t->name + "\" places itself");
        return std::make_unique<Node>("Node");
    }
    Template placed = *t;
    placed.prototype.reset();  // the overrides make it a different template
    placed.compiled = false;
    if (j.contains("overrides")) {
        ReadContext::Step step(ctx, "overrides");
        applyOverrides(placed.root, j["overrides"], ctx);
    }
    library_->expandingTemplates_.insert(t->name);
    std::unique_ptr<Node> node = buildTemplate(placed, ctx);
    library_->expandingTemplates_.erase(t->name);
    // The placement's own properties win over the template root's.
    Json props = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "template" && it.key() != "overrides") props[it.key()] = it.value();
    }
    if (props.contains("components") || props.contains("children")) {
        ctx.error("a placed template takes \"overrides\", not components or children");
    }
    readProperties(*node, props, ctx);
    return node;
}

std::unique_ptr<Node> NodeBuilder::buildTemplate(const Template& t, ReadContext& outer) {
    ReadContext inner(library_, t.file);
    std::unique_ptr<Node> node = build(t.root, inner);
    inner.root = node.get();
    inner.runDeferred();
    for (const auto& e : inner.errors())
        outer.error("in template \"" + t.name + "\": " + e);
    return node;
}

}  // namespace engine
