/*
 * Turns pointers to live objects into JSON references, as paths for nodes within the copied root
 * and as index and generation handles for the rest, and parses such handles back.
 */
#include "engine/content/WriteContext.h"

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"

namespace engine {
namespace {

nlohmann::json handle(const Object* o) {
    return {{"$object", {o->id().index, o->id().generation}}};
}

}  // namespace

nlohmann::json WriteContext::nodeReference(const Node* node) const {
    if (!node) return nullptr;
    if (node == root_) return "/";
    if (root_ && node->isDescendantOf(*root_)) {
        std::string path;
        // Walks up to the root, prepending names: B under A under the root gives "/B", then
        // "/A/B".
        for (const Node* n = node; n != root_; n = n->parent())
            path = "/" + n->name() + path;
        return path;
    }
    return handle(node);
}

nlohmann::json WriteContext::componentReference(const Object* component, const Node* node,
                                                const std::string& type) const {
    if (!component) return nullptr;
    if (root_ && node && (node == root_ || node->isDescendantOf(*root_))) {
        // The same test as in nodeReference, so the result is a string and get cannot throw; the
        // root gives "/#Type".
        return nodeReference(node).get<std::string>() + "#" + type;
    }
    return handle(component);
}

bool readObjectHandle(const nlohmann::json& j, ObjectId& out) {
    if (!j.is_object() || !j.contains("$object")) return false;
    const auto& a = j["$object"];
    if (!a.is_array() || a.size() != 2 || !a[0].is_number_unsigned() || !a[1].is_number_unsigned())
        return false;
    out = {a[0].get<std::uint32_t>(), a[1].get<std::uint32_t>()};
    return true;
}

}  // namespace engine
