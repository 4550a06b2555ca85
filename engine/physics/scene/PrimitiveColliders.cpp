/*
 * Turns the stored box, sphere and capsule settings into the shape description the physics world
 * takes. Setters store the value and then call shapeChanged() on the Collider base; buildShape()
 * reads the stored fields, the centre and the given scale. Setters accept any value, and the one
 * check made here is on the capsule's direction, at build time.
 */
#include "engine/physics/scene/PrimitiveColliders.h"

#include <fmt/format.h>

#include "engine/content/Schema.h"

namespace engine {

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = size;
    // Must follow the assignment, so that a rebuild started from here reads the new size.
    shapeChanged();
}

bool BoxCollider::buildShape(const glm::vec3& scale, physics::ColliderShape& out, std::string&) const {
    out = physics::ColliderShape::box(size_, center());
    // The size stays unscaled; the scale travels beside it in the shape.
    out.scale = scale;
    return true;
}

void BoxCollider::describe(Schema<BoxCollider>& s) {
    s.base<Collider>().field("size", &BoxCollider::size_);
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

bool SphereCollider::buildShape(const glm::vec3& scale, physics::ColliderShape& out, std::string&) const {
    out = physics::ColliderShape::sphere(radius_, center());
    out.scale = scale;
    return true;
}

void SphereCollider::describe(Schema<SphereCollider>& s) {
    s.base<Collider>().field("radius", &SphereCollider::radius_);
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    direction_ = direction;
    shapeChanged();
}

bool CapsuleCollider::buildShape(const glm::vec3& scale, physics::ColliderShape& out,
                                 std::string& error) const {
    // Tested before out is written, so a failed build leaves out untouched. setDirection(3) stores
    // 3, and the build then returns false with "got 3" in the error.
    if (direction_ < 0 || direction_ > 2) {
        error = fmt::format("direction must be 0 (x), 1 (y) or 2 (z), got {}", direction_);
        return false;
    }
    out = physics::ColliderShape::capsule(radius_, height_, direction_, center());
    out.scale = scale;
    return true;
}

void CapsuleCollider::describe(Schema<CapsuleCollider>& s) {
    s.base<Collider>()
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine
