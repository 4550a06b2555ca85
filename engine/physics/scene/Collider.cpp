/*
 * Keeps a scene collider and its counterpart in the physics world in step. Enabling asks the
 * runtime's PhysicsService to add it; disabling or destroying asks for its removal. service_
 * decides the path: while it is set, changes are passed on to the world and queries are answered
 * from there. While it is null, queries fall back on the node tree or the input point.
 */
#include "engine/physics/scene/Collider.h"

#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"

namespace engine {

Collider::Collider() {
    if (const PhysicsService* s = PhysicsService::current()) material_ = s->defaultMaterial();
}

Collider::~Collider() {
    if (service_) service_->removeCollider(*this);
}

void Collider::onEnable() {
    joinWorld();
}

void Collider::joinWorld() {
    Runtime* rt = runtime();
    if (PhysicsService* s = rt ? rt->service<PhysicsService>() : nullptr) s->addCollider(*this);
}

void Collider::onDisable() {
    if (service_) service_->removeCollider(*this);
}

void Collider::setIsTrigger(bool isTrigger) {
    isTrigger_ = isTrigger;
    if (service_) service_->world().setTrigger(collider_, isTrigger);
}

void Collider::setMaterial(const PhysicsMaterial& material) {
    // The problem text is empty for a valid material, so testing its first character is enough.
    if (const char* problem = physics::materialProblem(material); *problem) {
        log::error("{} on '{}': material: {}; keeping the old one", typeName(),
                   node() ? node()->path() : std::string("?"), problem);
        return;
    }
    material_ = material;
    if (service_) service_->world().setColliderMaterial(collider_, material);
}

void Collider::setCenter(const glm::vec3& center) {
    center_ = center;
    shapeChanged();
}

// A disabled collider outside the world is left alone here; onEnable makes the next attempt to
// join.
void Collider::shapeChanged() {
    if (service_) {
        service_->rebuildShape(*this);
    } else if (isActiveAndEnabled()) {
        joinWorld();
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    if (service_) return attached_;
    if (staticOnly() || !node()) return nullptr;
    // Not in the world: the body it would join.
    for (const Node* n = node(); n; n = n->parent()) {
        // The walk starts at the collider's own node, so a body there wins over one on a parent;
        // disabled bodies are passed over and the search goes on upward.
        for (const auto& c : n->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(c.get());
            if (rb && rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    if (service_) return service_->world().colliderBounds(collider_);
    // Without a node the box sits at the origin.
    const glm::vec3 p = node() ? node()->position() : glm::vec3(0.0f);
    return {p, p};
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    return service_ ? service_->world().closestPoint(collider_, point) : point;
}

void Collider::describe(Schema<Collider>& s) {
    s.field("isTrigger", &Collider::isTrigger_)
        .field("center", &Collider::center_)
        .field("material", &Collider::material_);
}

}  // namespace engine
