#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/scene/PrimitiveColliders.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class DamageReceiver;

using OnDamageReceiverDetectedEventHandler = engine::Event<DamageReceiver*>;
using OnDamageReceiverUndetectedEventHandler = engine::Event<DamageReceiver*>;

/// Keeps the list of damage receivers inside a sphere trigger volume, for area damage and
/// proximity fuses. Receivers join when one of their colliders enters and their closest point is
/// within the radius, and leave when a collider leaves and their closest point is beyond it;
/// they are never removed for being destroyed. Switching the scanner off empties the list: its
/// sphere leaves the physics world, and a pooled copy senses its next place afresh.
class DamageReceiverScanner : public engine::Component {
public:
    /// The sphere trigger collider scanned. Default: the sphere collider on the same object.
    engine::Ref<engine::SphereCollider> scannerTriggerCollider;
    std::vector<engine::Ref<DamageReceiver>> damageReceiversInRange;
    OnDamageReceiverDetectedEventHandler onDamageReceiverDetected;
    OnDamageReceiverUndetectedEventHandler onDamageReceiverUndetected;

    engine::SphereCollider* ScannerTriggerCollider() const { return scannerTriggerCollider.get(); }
    const std::vector<engine::Ref<DamageReceiver>>& DamageReceiversInRange() const {
        return damageReceiversInRange;
    }

    /// World centre and configured radius of the scanned sphere; false when there is none.
    bool Sphere(glm::vec3& centre, float& radius);
    /// The sphere's configured radius (not scaled by the node), 0 when there is none.
    float Radius();

    /// scannerTriggerCollider := the sphere collider on the same object, if any yet.
    void reset() override;
    /// Every listed receiver leaves (with onDamageReceiverUndetected).
    void onDisable() override;
    /// Trigger hooks of the scanned sphere.
    void onTriggerEnter(engine::Collider& collider) override;
    void onTriggerExit(engine::Collider& collider) override;
    /// A collider entered the sphere: its object's receiver joins when it is within the radius.
    void colliderEntered(engine::Collider& collider);
    /// A collider left the sphere: its object's receiver leaves when it is beyond the radius.
    void colliderExited(engine::Collider& collider);

    static void describe(engine::Schema<DamageReceiverScanner>& s);

private:
    engine::SphereCollider* findSphereOnNode() const;

    std::vector<engine::Ref<DamageReceiver>> leaving_;  ///< the receivers being let go at switch-off
};

}  // namespace Halden::Skirmish
