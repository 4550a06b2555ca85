/*
 * Places copies of templates and live nodes in the scene and remembers which template each copy
 * came from. A template is built once into a detached prototype; each request clones that tree,
 * records the template's name against the clone's root and hands the clone to place, which sets
 * the pose and attaches it.
 */
#include "engine/content/Instantiate.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/content/Clone.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/NodeBuilder.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Template names of copies, by the slot of the copy's handle: a slot whose generation moved on
// belongs to another object now. Names are shared for the life of the process, so a copy's name
// outlives the library its template came from and costs no string per copy.
struct CopyName {
    ObjectId copy;
    const std::string* name = nullptr;
};

std::vector<CopyName>& copyNames() {
    static std::vector<CopyName> names;
    return names;
}

// Set elements do not move when others are inserted and nothing is erased, so the returned pointer
// stays valid and equal names give the same pointer.
const std::string* sharedName(const std::string& name) {
    static std::set<std::string, std::less<>> names;
    return &*names.insert(name).first;
}

void rememberName(const Node& copy, const std::string* name) {
    std::vector<CopyName>& names = copyNames();
    const std::uint32_t slot = copy.id().index;
    // Grows to at least double, so rising slots do not cause a resize each time: with 8 entries,
    // slot 8 gives 16 and slot 40 gives 41.
    if (names.size() <= slot) names.resize(std::max<std::size_t>(slot + 1, names.size() * 2));
    names[slot] = {copy.id(), name};
}

Node* place(std::unique_ptr<Node> node, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    // The pose is set before the copy joins the scene, so its create hooks see it in place.
    if (parent) {
        // Turns the world pose into one relative to the parent: under an unrotated, unscaled
        // parent at (10, 0, 0), world position (12, 0, 0) becomes local (2, 0, 0).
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
        // Set before the build, so a failed template is not rebuilt on each call, and a nested
        // request for the same template during the build gets nullptr instead of recursing.
        tmpl.compiled = true;
        ReadContext ctx(ContentLibrary::current(), tmpl.file);
        NodeBuilder builder(ContentLibrary::current());
        std::unique_ptr<Node> node = builder.buildInstance(tmpl.root, ctx);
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
    if (!tmpl.sharedName) tmpl.sharedName = sharedName(tmpl.name);
    rememberName(*node, tmpl.sharedName);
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
    // The reference is to a shared string, not into the name table, so it survives the table
    // growing. A copy of a copy keeps the first template's name.
    const std::string& name = templateNameOf(original);
    std::unique_ptr<Node> node = cloneTree(original);
    if (!name.empty()) rememberName(*node, sharedName(name));
    return place(std::move(node), position, rotation, parent);
}

const std::string& templateNameOf(const Node& node) {
    static const std::string none;
    const std::vector<CopyName>& names = copyNames();
    const std::uint32_t slot = node.id().index;
    // The full id is compared, not just the slot, so a later object that reuses the slot does not
    // inherit the old name.
    if (slot >= names.size() || names[slot].copy != node.id() || !names[slot].name) return none;
    return *names[slot].name;
}

}  // namespace engine
