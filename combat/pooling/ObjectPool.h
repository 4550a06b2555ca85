#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "combat/pooling/PooledObject.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Pooling {

/// Copies of one template kept for reuse. An object switched off (its own flag) is free; pools
/// grow on demand and never shrink.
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
    /// A free object placed at the pose, switched on and moved under `parent` when given.
    virtual engine::Node* Get(const glm::vec3& position, const glm::quat& rotation,
                              engine::Node* parent = nullptr);
    /// A new copy at the origin under the pool's node, switched on or off.
    virtual PooledObject* CreateNewItem(bool activate);

    static void describe(engine::Schema<ObjectPool>& s);

private:
    bool warnedGrowth_ = false;
};

}  // namespace Halden::Pooling
