#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "mission/destruction/DamageableMovementModifier.h"

namespace engine::anim {
class Animator;
}
namespace engine {
class CapsuleCollider;
class Collider;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class RigidbodyCharacterController;
class Vehicle;
namespace Radar {
class Trackable;
}
}  // namespace Halden::Skirmish

/// One per mech, player's and enemies'. While the mech lives, lost body parts slow its walk;
/// when the mech is destroyed it becomes a toppling physics wreck and, 2.5 s later, the level is
/// completed (an enemy) or failed (the player's mech, tagged "Player"). In mode 3 an enemy's
/// destruction only sets the stored "Onetime" flag.
class MechDestructionManager : public engine::Component {
public:
    engine::Ref<Halden::Skirmish::Vehicle> vehicle;
    engine::Ref<Halden::Skirmish::RigidbodyCharacterController> characterController;
    engine::Ref<engine::anim::Animator> m_Animator;
    engine::Ref<Halden::Skirmish::Radar::Trackable> trackable;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    std::vector<engine::Ref<engine::Collider>> bodyColliders;
    std::vector<DamageableMovementModifier> damageableMovementModifiers;
    float currentMovementModifier = 1.0f;
    std::vector<engine::Ref<engine::Collider>> deathEnabledColliders;
    std::vector<engine::Ref<engine::Collider>> deathDisabledColliders;
    std::vector<engine::Ref<engine::Component>> deathDisabledComponents;
    float deathGravity = 4.0f;
    bool destroyed = false;

    /// Fills the references from its own object and every collider of its subtree.
    void reset() override;
    /// Listens to the modifiers' damageables and to the vehicle's destruction.
    void onCreate() override;
    void physicsStep() override;

    void OnDamageableMovementModifierDestroyed();
    void OnDestroyed();

    static void describe(engine::Schema<MechDestructionManager>& s);

private:
    engine::Sequence LEVEL_COMPLETE();
    engine::Sequence leve_fail();
    void releaseBody();
    void decideOutcome();
};
