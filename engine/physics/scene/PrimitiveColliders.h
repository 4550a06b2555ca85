#pragma once
// The primitive collider shapes: box, sphere and capsule. Queries against them are exact for any size.

#include "engine/physics/scene/Collider.h"

namespace engine {

/// A box of full edge lengths `size` around `center`; the node's scale multiplies it per axis.
class BoxCollider : public Collider {
public:
    /// Full edge lengths, all > 0.
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

    const char* typeName() const override { return "BoxCollider"; }
    bool buildShape(const glm::vec3& scale, physics::ColliderShape& out, std::string& error) const override;
    static void describe(Schema<BoxCollider>& s);

private:
    glm::vec3 size_{1.0f};
};

/// A sphere of `radius` around `center`; the radius scales with the node's largest scale component.
class SphereCollider : public Collider {
public:
    /// > 0.
    float radius() const { return radius_; }
    void setRadius(float radius);

    const char* typeName() const override { return "SphereCollider"; }
    bool buildShape(const glm::vec3& scale, physics::ColliderShape& out, std::string& error) const override;
    static void describe(Schema<SphereCollider>& s);

private:
    float radius_ = 0.5f;
};

/// A capsule along one of the node's axes: `height` tip to tip (caps included; below 2 x radius it is a
/// sphere). The height scales with the node's scale along the axis, the radius with the larger of the
/// two others.
class CapsuleCollider : public Collider {
public:
    /// > 0.
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// >= 0.
    float height() const { return height_; }
    void setHeight(float height);
    /// 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int direction);

    const char* typeName() const override { return "CapsuleCollider"; }
    bool buildShape(const glm::vec3& scale, physics::ColliderShape& out, std::string& error) const override;
    static void describe(Schema<CapsuleCollider>& s);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
