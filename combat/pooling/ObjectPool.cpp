/*
 * Hands out copies of one template and reuses those switched off. New copies come through pool_,
 * which calls makeCopy, so objectList gains an entry for each. Get takes a free copy or lets the
 * pool grow.
 */
#include "combat/pooling/ObjectPool.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace Halden::Pooling {

void ObjectPool::onStart() {
    if (defaultStartingUnits < 1 || !m_Template) return;
    // Get may have made copies before the start: with one of those and 3 starting units, room for
    // 4 is reserved.
    objectList.reserve(objectList.size() + static_cast<std::size_t>(defaultStartingUnits));
    for (int i = 0; i < defaultStartingUnits; ++i)
        CreateNewItem(false);
}

engine::Node* ObjectPool::makeCopy() {
    if (!m_Template) return nullptr;
    engine::Node* copy = engine::instantiate(m_Template, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), node());
    if (copy) objectList.emplace_back(copy);
    return copy;
}

PooledObject* ObjectPool::CreateNewItem(bool activate) {
    engine::Node* copy = pool_.grow();
    if (!copy) return nullptr;
    if (activate) {
        pool_.take();  // the copy just made is the one freed last
        copy->setActive(true);
    }
    // Points into objectList, so it is valid only until a later copy makes the vector reallocate.
    return &objectList.back();
}

engine::Node* ObjectPool::Get(const glm::vec3& position, const glm::quat& rotation, engine::Node* parent) {
    // Logged once per pool; the size check keeps the first copy of an empty pool from counting as
    // growth.
    if (pool_.freeCount() == 0 && !warnedGrowth_ && pool_.size() > 0) {
        warnedGrowth_ = true;
        engine::log::info("pool of {} grows past {} objects", m_Template.name(), pool_.size());
    }
    engine::Node* object = pool_.take();
    if (!object) return nullptr;
    // The pose is set before switching on, so code that runs on enabling already sees the new
    // place.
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
