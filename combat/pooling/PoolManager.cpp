/*
 * Routes each request for a copy to the pool of its template and makes that pool when there is
 * none. Pools found in the scene and pools made on demand both go into objectPools and, through
 * file, into byTemplate_, which answers the lookups. Scene pools are collected at creation and
 * again at start.
 */
#include "combat/pooling/PoolManager.h"

#include "combat/pooling/ObjectPool.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace Halden::Pooling {

void PoolManager::onCreate() {
    // This manager joins the live list only in onEnable, so one found here is another. The flag
    // keeps the duplicate from joining or collecting if its later callbacks still run.
    if (runtime()->singleIfAny<PoolManager>()) {
        duplicate_ = true;
        node()->destroy();
        return;
    }
    collectScenePools();
}

void PoolManager::onEnable() {
    // Listed when enabled, not at the first frame: the launchers, detonators and spawners of the
    // scene look for the manager when they start, which may be before this component starts.
    if (!duplicate_) live_.join(*this);
}

void PoolManager::onDisable() {
    live_.leave();
}

void PoolManager::onStart() {
    if (!duplicate_) collectScenePools();  // pools placed since its creation
}

void PoolManager::collectScenePools() {
    std::vector<ObjectPool*> pools;
    runtime()->findAll(pools, true);
    for (ObjectPool* p : pools) {
        const engine::Ref<ObjectPool> ref(p);
        // The second collection meets the same pools again; those already listed are skipped.
        if (std::find(objectPools.begin(), objectPools.end(), ref) == objectPools.end()) {
            objectPools.push_back(ref);
            file(*p);
        }
    }
}

void PoolManager::file(ObjectPool& pool) {
    const engine::Template* key = pool.Template().tmpl;
    if (!key) return;
    engine::Ref<ObjectPool>& slot = byTemplate_[key];
    // The first live pool of a template keeps the slot. A slot whose pool is gone tests empty and
    // is filled again.
    if (!slot) slot = engine::Ref<ObjectPool>(&pool);
}

engine::Node* PoolManager::Get(const engine::TemplateRef& tmpl, const glm::vec3& position,
                               const glm::quat& rotation, engine::Node* parent) {
    if (!tmpl) return nullptr;
    return GetObjectPool(tmpl)->Get(position, rotation, parent);
}

engine::Node* PoolManager::Get(std::string_view templateName, const glm::vec3& position,
                               const glm::quat& rotation, engine::Node* parent) {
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
    // An entry can outlive its pool, so the reference is tested too; a dead one leads to a new
    // pool below. Callers pass a template that is set.
    if (const auto it = byTemplate_.find(tmpl.tmpl); it != byTemplate_.end() && it->second)
        return it->second.get();
    const std::string& full = tmpl.name();
    // "effects/Blast" gives a child named "BlastPool". Without a slash, find_last_of returns npos,
    // and npos + 1 wraps to 0, which keeps the whole name.
    const std::string leaf = full.substr(full.find_last_of('/') + 1);
    engine::Node* holder = node()->createChild(leaf + "Pool");
    auto* pool = holder->addComponent<ObjectPool>();
    // Must come before file, which reads the template as its key, and before the pool starts,
    // since its onStart makes no units without one.
    pool->Template(tmpl);
    objectPools.emplace_back(pool);
    file(*pool);
    return pool;
}

void PoolManager::describe(engine::Schema<PoolManager>& s) {
    s.field("objectPools", &PoolManager::objectPools);
}

}  // namespace Halden::Pooling
