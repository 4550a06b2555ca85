#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Pooling {

class ObjectPool;

/// The scene's pools, one per template: projectiles, explosions and hit effects are taken from
/// here and go back by being switched off. One per scene, found through
/// `runtime()->singleIfAny<PoolManager>()` (none means: copy without pooling).
class PoolManager : public engine::Component {
public:
    std::vector<engine::Ref<ObjectPool>> objectPools;

    /// A second manager destroys its own object; the first collects the scene's pools.
    void onCreate() override;
    /// Joins the live list. It runs right after onCreate, so anything created later in the same
    /// build (and every start) finds the manager.
    void onEnable() override;
    void onDisable() override;
    /// Collects the pools placed since.
    void onStart() override;
    /// A copy of `tmpl` from the pool of that template (made on demand); a lookup, no walk.
    virtual engine::Node* Get(const engine::TemplateRef& tmpl, const glm::vec3& position,
                              const glm::quat& rotation, engine::Node* parent = nullptr);
    /// Same by template name; with no pool, the template is loaded from content. None (and an
    /// error) when no template of that name exists.
    virtual engine::Node* Get(std::string_view templateName, const glm::vec3& position,
                              const glm::quat& rotation, engine::Node* parent = nullptr);
    /// The pool whose template is this very template, made under the manager when there is none.
    virtual ObjectPool* GetObjectPool(const engine::TemplateRef& tmpl);

    static void describe(engine::Schema<PoolManager>& s);

private:
    void collectScenePools();
    /// Files a pool under its template, unless that template has a live pool already.
    void file(ObjectPool& pool);

    /// The pools by template, for lookups only (never walked).
    std::unordered_map<const engine::Template*, engine::Ref<ObjectPool>> byTemplate_;
    engine::LiveEntry<PoolManager> live_;
    bool duplicate_ = false;
};

}  // namespace Halden::Pooling
