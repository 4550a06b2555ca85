#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "combat/pooling/PooledObject.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/NodePool.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Pooling {

/// Copies of one template kept for reuse: the content front of an engine node pool (its free list
/// and its reuse rules are in engine/core/NodePool.h). An object switched off (its own flag) is
/// free; pools grow on demand and never shrink; a destroyed copy leaves the pool.
class ObjectPool : public engine::Component {
public:
    engine::TemplateRef m_Template;
    int defaultStartingUnits = 3;
    std::vector<PooledObject> objectList;

    const engine::TemplateRef& Template() const { return m_Template; }
    void Template(const engine::TemplateRef& t) { m_Template = t; }
    int DefaultStartingUnits() const { return defaultStartingUnits; }
    void DefaultStartingUnits(int n) { defaultStartingUnits = n; }

    /// Makes the starting units.
    void onStart() override;
    /// The free object freed last (no walk over the pool), placed at the pose, switched on and
    /// moved under `parent` when given; a new copy when none is free.
    virtual engine::Node* Get(const glm::vec3& position, const glm::quat& rotation,
                              engine::Node* parent = nullptr);
    /// A new copy at the origin under the pool's node, switched on or off.
    virtual PooledObject* CreateNewItem(bool activate);

    static void describe(engine::Schema<ObjectPool>& s);

    std::size_t FreeCount() const { return pool_.freeCount(); }

private:
    engine::Node* makeCopy();

    bool warnedGrowth_ = false;
    engine::NodePool pool_{[this] { return makeCopy(); }};
};

}  // namespace Halden::Pooling
