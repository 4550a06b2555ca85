#include "engine/content/Clone.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/CopyMap.h"
#include "engine/content/DeferResets.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ready.h"

namespace engine {
namespace {

struct ClonedComponent {
    const TypeInfo* type;
    const Component* original;
    Component* copy;
};

/// Scratch kept between clones so steady-state copies do not grow these lists again.
struct CloneScratch {
    CopyMap map;
    std::vector<ClonedComponent> components;
    int depth = 0;
};

/// The registry's info per C++ type, looked up once: hashing a type's name on every component
/// of every copy is the single largest cost otherwise.
const TypeInfo* typeOf(const Component& c) {
    thread_local std::vector<std::pair<const std::type_info*, const TypeInfo*>> cache;
    const std::type_info& type = typeid(c);
    for (const auto& [t, info] : cache) {
        if (t == &type || *t == type) return info;
    }
    const TypeInfo* info = TypeRegistry::instance().typeOf(c);
    if (info) cache.emplace_back(&type, info);
    return info;
}

CloneScratch& scratch() {
    static CloneScratch s;
    return s;
}

std::unique_ptr<Node> cloneShape(const Node& original, CloneScratch& s) {
    auto node = std::make_unique<Node>(original.name());
    s.map.add(original.id(), node.get());
    if (!original.activeSelf()) node->setActive(false);
    if (original.tag() != "Untagged") node->setTag(original.tag());
    if (original.layer() != 0) node->setLayer(original.layer());
    node->setLocalPosition(original.localPosition());
    node->setLocalRotation(original.localRotation());
    node->setLocalScale(original.localScale());
    node->reserve(original.childCount(), original.components().size());
    for (const auto& c : original.components()) {
        const TypeInfo* type = typeOf(*c);
        if (!type || !type->createComponent) {
            log::warn("Copy of '{}': a component of an unregistered type is left out", original.name());
            continue;
        }
        Component* copy = node->attach(type->createComponent());
        if (!c->enabled()) copy->setEnabled(false);
        s.map.add(c->id(), copy);
        s.components.push_back({type, c.get(), copy});
    }
    for (std::size_t i = 0; i < original.childCount(); ++i)
        node->adopt(cloneShape(*original.child(i), s));
    return node;
}

}  // namespace

std::unique_ptr<Node> cloneTree(const Node& original) {
    CloneScratch& shared = scratch();
    // A reset or a field copy may itself clone (a component that copies a template): give the
    // nested clone its own scratch.
    CloneScratch nested;
    CloneScratch& s = shared.depth == 0 ? shared : nested;
    ++shared.depth;
    s.map.clear();
    s.components.clear();
    std::unique_ptr<Node> copy;
    {
        DeferResets defer;
        copy = cloneShape(original, s);
    }
    s.map.seal();
    for (const ClonedComponent& c : s.components)
        c.copy->runReset();
    for (const ClonedComponent& c : s.components) {
        void* target = c.type->fromObject(c.copy);
        const void* source = c.type->fromObject(const_cast<Component*>(c.original));
        for (const FieldInfo& f : c.type->fields)
            f.copy(f, target, source, s.map);
    }
    --shared.depth;
    readyBuiltTree(*copy);
    return copy;
}

}  // namespace engine
