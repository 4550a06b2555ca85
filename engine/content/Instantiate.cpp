#include "engine/content/Instantiate.h"

#include <unordered_map>

#include "engine/content/Clone.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/NodeBuilder.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Template names of copies, by node handle; entries of destroyed nodes are dropped lazily.
std::unordered_map<std::uint32_t, std::pair<ObjectId, std::string>>& copyNames() {
    static std::unordered_map<std::uint32_t, std::pair<ObjectId, std::string>> names;
    return names;
}

Json writeNodeWith(const Node& node, WriteContext& ctx) {
    Json j;
    j["name"] = node.name();
    if (!node.activeSelf()) j["active"] = false;
    if (node.tag() != "Untagged") j["tag"] = node.tag();
    if (node.layer() != 0) j["layer"] = node.layer();
    const glm::vec3 p = node.localPosition();
    const glm::quat q = node.localRotation();
    const glm::vec3 s = node.localScale();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {q.x, q.y, q.z, q.w};
    j["scale"] = {s.x, s.y, s.z};
    Json components = Json::array();
    for (const auto& c : node.components()) {
        const TypeInfo* type = TypeRegistry::instance().typeOf(*c);
        if (!type) {
            log::warn("Copy of '{}': a component of an unregistered type is left out", node.name());
            continue;
        }
        Json cj = writeFields(*type, type->fromObject(c.get()), ctx);
        cj["type"] = type->name;
        if (!c->enabled()) cj["enabled"] = false;
        components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);
    if (node.childCount() > 0) {
        Json children = Json::array();
        for (std::size_t i = 0; i < node.childCount(); ++i)
            children.push_back(writeNodeWith(*node.child(i), ctx));
        j["children"] = std::move(children);
    }
    return j;
}

Node* place(std::unique_ptr<Node> node, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    // The pose is set before the copy joins the scene, so its create hooks see it in place.
    if (parent) {
        const glm::mat4 inv = glm::inverse(parent->localToWorld());
        node->setLocalPosition(glm::vec3(inv * glm::vec4(position, 1.0f)));
        node->setLocalRotation(glm::inverse(parent->rotation()) * rotation);
        return parent->adopt(std::move(node));
    }
    node->setLocalPosition(position);
    node->setLocalRotation(rotation);
    Runtime* rt = Runtime::current();
    if (!rt || !rt->activeScene()) {
        log::error("instantiate: no active scene to place '{}' in", node->name());
        return nullptr;
    }
    return rt->activeScene()->addRoot(std::move(node));
}

}  // namespace

Json writeNode(const Node& node) {
    WriteContext ctx(&node);
    return writeNodeWith(node, ctx);
}

const Node* templatePrototype(const Template& tmpl) {
    if (!tmpl.compiled) {
        tmpl.compiled = true;
        ReadContext ctx(ContentLibrary::current(), tmpl.file);
        NodeBuilder builder(ContentLibrary::current());
        std::unique_ptr<Node> node = builder.build(tmpl.root, ctx);
        ctx.root = node.get();
        ctx.runDeferred();
        tmpl.prototypeErrors = ctx.errors();
        tmpl.prototype = std::move(node);
    }
    return tmpl.prototypeErrors.empty() ? tmpl.prototype.get() : nullptr;
}

Node* instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    const Node* prototype = templatePrototype(tmpl);
    if (!prototype) {
        for (const auto& e : tmpl.prototypeErrors)
            log::error("{}", e);
        log::error("Template '{}' was not instantiated", tmpl.name);
        return nullptr;
    }
    std::unique_ptr<Node> node = cloneTree(*prototype);
    copyNames()[node->id().index] = {node->id(), tmpl.name};
    return place(std::move(node), position, rotation, parent);
}

Node* instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                  Node* parent) {
    if (!tmpl) {
        log::error("instantiate: the template reference is empty");
        return nullptr;
    }
    return instantiate(*tmpl.tmpl, position, rotation, parent);
}

Node* instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    const std::string& name = templateNameOf(original);
    std::unique_ptr<Node> node = cloneTree(original);
    if (!name.empty()) copyNames()[node->id().index] = {node->id(), name};
    return place(std::move(node), position, rotation, parent);
}

const std::string& templateNameOf(const Node& node) {
    static const std::string none;
    auto it = copyNames().find(node.id().index);
    if (it == copyNames().end()) return none;
    if (it->second.first != node.id()) {
        copyNames().erase(it);
        return none;
    }
    return it->second.second;
}

}  // namespace engine
