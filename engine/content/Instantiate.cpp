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
