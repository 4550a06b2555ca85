/*
 * Hands out switched-off copies of one template and makes another when none is free. Start-up
 * fills the list; each request then scans it from the front, poses the object and switches it on.
 * Nothing is called when an object comes back: its own active flag being off is what marks it
 * free.
 */
#include "combat/pooling/ObjectPool.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace Halden::Pooling {

void ObjectPool::onStart() {
    if (defaultStartingUnits < 1 || !m_Template) return;
    objectList.reserve(objectList.size() + static_cast<std::size_t>(defaultStartingUnits));
    for (int i = 0; i < defaultStartingUnits; ++i)
        CreateNewItem(false);
}

PooledObject* ObjectPool::CreateNewItem(bool activate) {
    if (!m_Template) return nullptr;
    engine::Node* copy = engine::instantiate(m_Template, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), node());
    if (!copy) return nullptr;
    copy->setActive(activate);
    objectList.emplace_back(copy);
    // Points into the vector, so a later emplace_back that reallocates leaves it dangling; use it
    // before another item is made.
    return &objectList.back();
}

engine::Node* ObjectPool::Get(const glm::vec3& position, const glm::quat& rotation, engine::Node* parent) {
    engine::Node* object = nullptr;
    for (const PooledObject& entry : objectList) {
        engine::Node* n = entry.CachedObject();
        if (n && !n->activeSelf()) {
            object = n;
            break;
        }
    }
    if (!object) {
        if (!warnedGrowth_ && !objectList.empty()) {
            warnedGrowth_ = true;
            engine::log::info("pool of {} grows past {} objects", m_Template.name(), objectList.size());
        }
        PooledObject* created = CreateNewItem(false);
        if (!created) return nullptr;
        object = created->CachedObject();
    }
    // Posed while still off, so components that read the position in onEnable, as CollisionScanner
    // does, start from the new place.
    object->setPositionAndRotation(position, rotation);
    object->setActive(true);
    if (parent) object->setParent(parent, true);
    return object;
}

void ObjectPool::describe(engine::Schema<ObjectPool>& s) {
    s.field("template", &ObjectPool::m_Template)
        .field("defaultStartingUnits", &ObjectPool::defaultStartingUnits);
}

}  // namespace Halden::Pooling
