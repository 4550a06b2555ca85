/*
 * Reduces a running game to a list of labelled 64-bit hashes and compares such lists.
 * describeGameState puts the clock part first, then for each node its own part followed by one for
 * each of its components. hashGameState folds that list into a single number, and firstDifference
 * compares two lists position by position, so the walk order is part of the result. Object handles
 * are rewritten as scene paths before hashing, because the result has to match between separate
 * runs.
 */
#include "engine/testing/GameStateHash.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/TypeInfo.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/Rigidbody.h"

namespace engine::testing {
namespace {

/// FNV-1a over raw bytes.
class Fnv {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 0x100000001b3ull;
        }
    }
    // Hashes the object's bytes as they lie in memory, so T must hold no padding and no pointers.
    // Floats that compare equal can still differ here: 0.0f and -0.0f give different hashes.
    template <class T>
    void addValue(const T& v) {
        add(&v, sizeof(T));
    }
    void add(const std::string& s) {
        // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
        // hashes differently from "a" then "bc".
        addValue(s.size());
        add(s.data(), s.size());
    }
    void add(const glm::vec3& v) { add(&v[0], sizeof(float) * 3); }
    void add(const glm::quat& q) {
        // Copied out by name because the order of a glm quaternion's members in memory depends on
        // how glm is configured.
        const float xyzw[4] = {q.x, q.y, q.z, q.w};
        add(xyzw, sizeof(xyzw));
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

std::string typeNameOf(const Object& object) {
    const TypeInfo* type = TypeRegistry::instance().typeOf(object);
    return type ? type->name : std::string(typeid(object).name());
}

/// What a live handle in written fields stands for, as a path that means the same in every run.
std::string describeHandle(ObjectId id) {
    Object* object = Object::resolve(id);
    if (!object) return "(gone)";
    if (const auto* node = dynamic_cast<const Node*>(object)) return node->path();
    if (const auto* component = dynamic_cast<const Component*>(object))
        return component->node()->path() + "#" + typeNameOf(*component);
    return "(object)";
}

/// Replaces every live handle in `j` by the path of what it points at.
void replaceHandles(nlohmann::json& j) {
    ObjectId id;
    // The handle test comes before the descent, so a handle is replaced whole and its contents are
    // never searched.
    if (readObjectHandle(j, id)) {
        j = describeHandle(id);
        return;
    }
    if (j.is_structured()) {
        for (auto& item : j)
            replaceHandles(item);
    }
}

std::uint64_t hashNode(const Node& node) {
    Fnv fnv;
    fnv.addValue(node.activeSelf());
    fnv.addValue(node.layer());
    fnv.add(node.tag());
    fnv.add(node.localPosition());
    fnv.add(node.localRotation());
    fnv.add(node.localScale());
    return fnv.value();
}

std::uint64_t hashComponent(const Component& component) {
    Fnv fnv;
    fnv.addValue(component.enabled());
    if (const TypeInfo* type = TypeRegistry::instance().typeOf(component); type && type->fromObject) {
        WriteContext writer(nullptr);
        // The field writers take the pointer that fromObject returns, not the Component pointer
        // itself. The const_cast is there because the component arrives const.
        const void* self = type->fromObject(const_cast<Component*>(&component));
        for (const FieldInfo& field : type->fields) {
            nlohmann::json value = field.write(self, writer);
            // Must happen before dump(), or raw handles would enter the hash.
            replaceHandles(value);
            fnv.add(field.name);
            fnv.add(value.dump());
        }
    }
    // The body's motion is hashed directly from its accessors, in addition to whatever its
    // reflected fields hold.
    if (const auto* body = dynamic_cast<const Rigidbody*>(&component)) {
        fnv.add(body->position());
        fnv.add(body->rotation());
        fnv.add(body->velocity());
        fnv.add(body->angularVelocity());
    }
    return fnv.value();
}

std::uint64_t hashClock(const Runtime& runtime) {
    Fnv fnv;
    fnv.addValue(runtime.time().frameCount);
    fnv.addValue(runtime.time().time);
    fnv.addValue(runtime.time().timeScale);
    fnv.addValue(Random::gameplay().fingerprint());
    return fnv.value();
}

}  // namespace

std::vector<StatePart> describeGameState(const Runtime& runtime) {
    std::vector<StatePart> parts;
    using Kind = StatePart::Kind;
    Fnv scene;
    scene.add(runtime.activeSceneName());
    // The active scene's name is mixed into the clock part, so two runs in different scenes
    // already differ at the first entry.
    parts.push_back({Kind::Clock, "clock", hashClock(runtime) ^ scene.value()});
    runtime.forEachSceneNode([&](Node& node) {
        const std::string path = node.path();
        parts.push_back({Kind::Node, path + " node", hashNode(node)});
        // Two components of one type on the same node get the same label; only their position in
        // the list tells them apart.
        for (const auto& c : node.components())
            parts.push_back({Kind::Component, path + "#" + typeNameOf(*c), hashComponent(*c)});
    });
    return parts;
}

GameStateHash hashGameState(const Runtime& runtime) {
    GameStateHash out;
    Fnv fnv;
    for (const StatePart& part : describeGameState(runtime)) {
        // Labels are hashed along with the values, so renaming or moving a node changes the total.
        fnv.add(part.what);
        fnv.addValue(part.hash);
        if (part.kind == StatePart::Kind::Node) ++out.nodes;
        if (part.kind == StatePart::Kind::Component) ++out.components;
    }
    out.hash = fnv.value();
    return out;
}

// The result points into `a` or `b` and is valid only while that vector lives unchanged. With 3
// parts in `a` and 5 in `b`, the first 3 equal, `common` is 3 and the result is &b[3].
const StatePart* firstDifference(const std::vector<StatePart>& a, const std::vector<StatePart>& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) return &a[i];
    }
    if (a.size() > common) return &a[common];
    if (b.size() > common) return &b[common];
    return nullptr;
}

}  // namespace engine::testing
