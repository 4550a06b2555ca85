#pragma once
// Registration of the physics components and enums for content.

namespace engine {

/// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and their enums
/// (RigidbodyConstraints, RigidbodyInterpolation, MeshColliderShape, CombineMode) and PhysicsMaterial. Safe
/// to call more than once.
void registerPhysicsTypes();

}  // namespace engine
