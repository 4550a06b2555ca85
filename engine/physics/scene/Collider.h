#pragma once
// Base of the collider components: a shape on a node that takes part in collisions, triggers and queries.
//
// A collider belongs to the nearest enabled Rigidbody on its node or above it (`attachedRigidbody`);
// without one it is static geometry that follows its node when moved. It takes the node's layer, and
// the node's lossy scale multiplies its size and centre. It exists in the physics world while the
// component is enabled and its node active: disabling it while it touches something delivers the Exit
// events at the next step.
//
// Changes through the setters (isTrigger, centre, size...) apply to the world at once, so queries see
// them at once and the simulation from the next step. Node moves, scale and layer changes are picked up
// at the start of each step (or PhysicsService::syncTransforms).

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/Ids.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Pose.h"

namespace engine {

template <class T>
class Schema;
class PhysicsService;
class Rigidbody;

/// World-space axis-aligned box (min, max, center(), size(), extents()).
using Bounds = physics::Aabb;

class Collider : public Component {
public:
    ~Collider() override;

    /// Triggers report overlaps (onTrigger* hooks) instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool isTrigger);
    /// Centre of the shape in the node's frame (scaled with the node).
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    /// Friction and restitution (content field "material"). A new collider starts with the physics
    /// settings' default material.
    const PhysicsMaterial& material() const { return material_; }
    /// Applies from the next step; an invalid material logs an error and is not taken.
    void setMaterial(const PhysicsMaterial& material);

    /// The body this collider belongs to: the nearest enabled Rigidbody on its node or an ancestor;
    /// null for static geometry.
    Rigidbody* attachedRigidbody() const;
    /// World bounds of the shape; a zero-size box at the node while the collider is not in the world.
    Bounds bounds() const;
    /// The point of the shape closest to `point` (the point itself when inside a box, sphere or capsule,
    /// and while the collider is not in the world).
    glm::vec3 ClosestPoint(const glm::vec3& point) const;

    /// True while the collider exists in a physics world.
    bool inWorld() const { return service_ != nullptr; }
    physics::ColliderId colliderId() const { return collider_; }

    /// The registered type name, for messages ("BoxCollider").
    virtual const char* typeName() const = 0;
    /// The world shape for a node of lossy scale `scale`; false with `error` set when a field is invalid
    /// (false with an empty `error`: no shape yet, not an error).
    virtual bool buildShape(const glm::vec3& scale, physics::ColliderShape& out,
                            std::string& error) const = 0;
    /// Static geometry only (never part of a body), as triangle meshes are.
    virtual bool staticOnly() const { return false; }

    void onEnable() override;
    void onDisable() override;

    static void describe(Schema<Collider>& s);

protected:
    Collider();
    /// Derived setters call this after changing a shape field: the world shape is rebuilt at once (a
    /// collider kept out of the world by an invalid or missing shape tries to join again).
    void shapeChanged();

private:
    friend class PhysicsService;

    void joinWorld();

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    PhysicsMaterial material_;

    // Kept by PhysicsService while the collider exists.
    PhysicsService* service_ = nullptr;
    physics::ColliderId collider_;
    int index_ = -1;
    Rigidbody* attached_ = nullptr;
    /// Listed for a new look at its listeners before the next step.
    bool listenersStale_ = false;
    std::uint32_t syncedVersion_ = 0;
    /// While a present shows nodes elsewhere: the node stood where the world last saw it.
    bool syncedBeforePresent_ = false;
    glm::vec3 syncedScale_{1.0f};
    int syncedLayer_ = 0;
    physics::Pose syncedLocalPose_;
};

}  // namespace engine
