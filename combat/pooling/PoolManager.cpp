#include "combat/pooling/PoolManager.h"

#include "combat/pooling/ObjectPool.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace Halden::Pooling {

PoolManager* PoolManager::Instance = nullptr;

void PoolManager::onCreate() {
    // Taken at creation, not at the first frame: the launchers, detonators and spawners of the
    // scene look for the manager when they start, which may be before this component starts.
    if (!Instance) {
        Instance = this;
    } else if (Instance != this) {
        node()->destroy();
        return;
    }
    collectScenePools();
}

void PoolManager::onStart() {
    if (Instance == this) collectScenePools();  // pools placed since its creation
}

void PoolManager::collectScenePools() {
    std::vector<ObjectPool*> pools;
    runtime()->findAll(pools, true);
    for (ObjectPool* p : pools) {
        const engine::Ref<ObjectPool> ref(p);
        if (std::find(objectPools.begin(), objectPools.end(), ref) == objectPools.end())
            objectPools.push_back(ref);
    }
}

void PoolManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

ObjectPool* PoolManager::poolNamed(std::string_view name) const {
    for (const auto& p : objectPools) {
        if (p && p->Template() && p->Template().name() == name) return p.get();
    }
    return nullptr;
}

engine::Node* PoolManager::Get(const engine::TemplateRef& tmpl, const glm::vec3& position,
                               const glm::quat& rotation, engine::Node* parent) {
    if (!tmpl) return nullptr;
    ObjectPool* pool = poolNamed(tmpl.name());
    if (!pool) pool = GetObjectPool(tmpl);
    return pool->Get(position, rotation, parent);
}

engine::Node* PoolManager::Get(std::string_view templateName, const glm::vec3& position,
                               const glm::quat& rotation, engine::Node* parent) {
    if (ObjectPool* pool = poolNamed(templateName)) return pool->Get(position, rotation, parent);
    std::string error;
    engine::ContentLibrary* content = runtime() ? runtime()->ambient<engine::ContentLibrary>() : nullptr;
    const engine::Template* found = content ? content->findTemplate(templateName, error) : nullptr;
    if (!found) {
        engine::log::error("PoolManager: no template named \"{}\", so no pool can be created for it",
                           templateName);
        return nullptr;
    }
    return GetObjectPool(engine::TemplateRef{found})->Get(position, rotation, parent);
}

ObjectPool* PoolManager::GetObjectPool(const engine::TemplateRef& tmpl) {
    for (const auto& p : objectPools) {
        if (p && p->Template() == tmpl) return p.get();
    }
    const std::string& full = tmpl.name();
    const std::string leaf = full.substr(full.find_last_of('/') + 1);
    engine::Node* holder = node()->createChild(leaf + "Pool");
    auto* pool = holder->addComponent<ObjectPool>();
    pool->Template(tmpl);
    objectPools.emplace_back(pool);
    return pool;
}

void PoolManager::describe(engine::Schema<PoolManager>& s) {
    s.field("objectPools", &PoolManager::objectPools);
}

}  // namespace Halden::Pooling
