/*
 * Places copies of listed or given templates at a chosen node's position and rotation.
 * InstantiateAll and InstantiateAtIndex both go through InstantiateObject, which alone skips empty
 * templates and chooses between the pool manager and a fresh copy.
 */
#include "combat/projectiles/ObjectInstantiator.h"

#include "combat/pooling/PoolManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace Halden::Skirmish {

void ObjectInstantiator::reset() {
    instantiationTransform = engine::Ref<engine::Node>(node());
}

void ObjectInstantiator::InstantiateAll() {
    // An empty entry is skipped by InstantiateObject, so the rest of the list is still placed.
    for (const engine::TemplateRef& t : objectsToInstantiate)
        InstantiateObject(t);
}

void ObjectInstantiator::InstantiateAtIndex(int index) {
    // With three templates, 0 to 2 place a copy; -1 and 3 do nothing.
    if (index < 0 || index >= static_cast<int>(objectsToInstantiate.size())) return;
    InstantiateObject(objectsToInstantiate[static_cast<std::size_t>(index)]);
}

void ObjectInstantiator::InstantiateObject(const engine::TemplateRef& tmpl) {
    if (!tmpl) return;
    // An unset reference falls back to the component's own node.
    const engine::Node* at = instantiationTransform ? instantiationTransform.get() : node();
    // Without a manager this quietly makes a plain copy and leaves usePoolManager on, so one that
    // appears later is used.
    auto* pools = usePoolManager ? runtime()->singleIfAny<Pooling::PoolManager>() : nullptr;
    if (pools) {
        pools->Get(tmpl, at->position(), at->rotation(), nullptr);
    } else {
        engine::instantiate(tmpl, at->position(), at->rotation());
    }
}

void ObjectInstantiator::describe(engine::Schema<ObjectInstantiator>& s) {
    s.field("objectsToInstantiate", &ObjectInstantiator::objectsToInstantiate)
        .field("usePoolManager", &ObjectInstantiator::usePoolManager)
        .field("instantiationTransform", &ObjectInstantiator::instantiationTransform)
        .operation("InstantiateAll", &ObjectInstantiator::InstantiateAll)
        .operation("InstantiateAtIndex", &ObjectInstantiator::InstantiateAtIndex)
        .operation("InstantiateObject", &ObjectInstantiator::InstantiateObject);
}

}  // namespace Halden::Skirmish
