/*
 * Makes the physics components, enums and structs known by name to the shared TypeRegistry, so
 * that content can refer to them. One call of registerPhysicsTypes registers the whole set, and a
 * lookup at its start turns later calls into no-ops. The material's describe binds content keys to
 * its members.
 */
#include "engine/physics/scene/PhysicsTypes.h"

#include "engine/content/Schema.h"
#include "engine/physics/scene/InterpolatedNode.h"
#include "engine/physics/scene/MeshCollider.h"
#include "engine/physics/scene/PhysicsSettings.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"

namespace engine {

// These strings are the keys inside "defaultMaterial" of the settings file, so renaming one breaks
// content that uses it.
void PhysicsMaterial::describe(Schema<PhysicsMaterial>& s) {
    s.field("staticFriction", &PhysicsMaterial::staticFriction)
        .field("dynamicFriction", &PhysicsMaterial::dynamicFriction)
        .field("restitution", &PhysicsMaterial::restitution)
        .field("frictionCombine", &PhysicsMaterial::frictionCombine)
        .field("restitutionCombine", &PhysicsMaterial::restitutionCombine);
}

// A constraint set without a name of its own is given as the sum of its flags: frozen along X and
// about Y is 1 + 16 = 17.
void registerPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    // One name stands for the whole set, because everything below is registered in the same call
    // as Rigidbody.
    if (r.find("Rigidbody")) return;
    using C = RigidbodyConstraints;
    // Flag sets: the named combinations below, or any other as a number (FreezePositionX = 1, Y = 2,
    // Z = 4, FreezeRotationX = 8, Y = 16, Z = 32).
    r.registerEnum<C>("RigidbodyConstraints", {{"None", C::None},
                                               {"FreezePositionX", C::FreezePositionX},
                                               {"FreezePositionY", C::FreezePositionY},
                                               {"FreezePositionZ", C::FreezePositionZ},
                                               {"FreezeRotationX", C::FreezeRotationX},
                                               {"FreezeRotationY", C::FreezeRotationY},
                                               {"FreezeRotationZ", C::FreezeRotationZ},
                                               {"FreezePosition", C::FreezePosition},
                                               {"FreezeRotation", C::FreezeRotation},
                                               {"FreezeAll", C::FreezeAll}});
    r.registerEnum<RigidbodyInterpolation>("RigidbodyInterpolation",
                                           {{"None", RigidbodyInterpolation::None},
                                            {"Interpolate", RigidbodyInterpolation::Interpolate},
                                            {"Extrapolate", RigidbodyInterpolation::Extrapolate}});
    r.registerEnum<MeshColliderShape>("MeshColliderShape", {{"Custom", MeshColliderShape::Custom},
                                                            {"Box", MeshColliderShape::Box},
                                                            {"Plane", MeshColliderShape::Plane}});
    // Both combine fields of PhysicsMaterial take these names, as in "frictionCombine": "Average".
    r.registerEnum<CombineMode>("CombineMode", {{"Average", CombineMode::Average},
                                                {"Minimum", CombineMode::Minimum},
                                                {"Maximum", CombineMode::Maximum},
                                                {"Multiply", CombineMode::Multiply}});
    // A struct, not a component: a material is a value held by something else and has no node.
    r.registerStruct<PhysicsMaterial>("PhysicsMaterial");
    r.registerComponent<Rigidbody>("Rigidbody");
    r.registerComponent<InterpolatedNode>("InterpolatedNode");
    // The primitive colliders return these same strings from typeName(), so the two places must
    // change together.
    r.registerComponent<BoxCollider>("BoxCollider");
    r.registerComponent<SphereCollider>("SphereCollider");
    r.registerComponent<CapsuleCollider>("CapsuleCollider");
    r.registerComponent<MeshCollider>("MeshCollider");
    r.registerStruct<PhysicsSettings>("PhysicsSettings");
}

}  // namespace engine
