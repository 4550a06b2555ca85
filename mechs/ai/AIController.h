#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/nav/NavPathFollower.h"
#include "mechs/ai/TorsoAim.h"
#include "mechs/control/MechInput.h"

class CombatZone;

namespace Halden::Skirmish {

class PatrolRoute;
class RigidbodyCharacterController;
class TriggerablesManager;
namespace Radar {
class TargetSelector;
}

namespace Mechs {

/// The pilot input of an enemy mech. Without a target it walks its patrol route; when its
/// weapons' target selector holds a target in front of it, or when it is hit, it engages after a
/// short delay: it faces the target, fires in short bursts on trigger index 0 and, between
/// bursts, walks to flanking points inside its combat zone. It walks along the mech navigation mesh
/// (straight at its target when the level has none); waypoints and flank points are moved onto the
/// mesh, and one it cannot reach counts as reached once it stands as near as it can get.
class AIController : public MechInput {
public:
    engine::Ref<PatrolRoute> patrolRoute;
    TorsoAim torsoGimbal;
    engine::Ref<RigidbodyCharacterController> characterController;
    engine::Ref<Radar::TargetSelector> weapons;
    engine::Ref<TriggerablesManager> triggerablesManager;
    int waypointIndex = 0;
    float attackTime = 0.5f;
    float evadeTime = 5.0f;
    bool attacking = false;
    /// Length of the current phase.
    float nextCombatTime = 0.0f;
    float combatStateStartTime = 0.0f;
    engine::Ref<CombatZone> combatZone;
    glm::vec3 moveTargetPosition{0.0f};
    bool isCombat = false;
    bool combatDelayed = false;

    /// Input off; the legs stop (triggering goes on).
    void DisableInput() override;
    void InputUpdate() override;
    /// Stops all triggering, then binds.
    void SetVehicle(Vehicle* vehicle) override;
    /// Needs a motor and a torso gimbal; listens for hits on every damageable of the vehicle.
    bool Initialize(Vehicle* vehicle) override;

    void NextWaypoint();
    bool HasTarget() const;
    void Combat();
    void Patrol();
    bool ReachedTargetPosition() const;
    void OnHit();
    void OnCombatBegin();
    void GetNewCombatMoveTarget();
    void LookAtPosition(glm::vec3 position);

    /// The selected target's aim point (the centre of its tracking bounds in world space).
    glm::vec3 TargetAimPoint() const;

    static void describe(engine::Schema<AIController>& s);

private:
    engine::Sequence CombatDelay();
    void beginPhases();
    void startCombatDelay();
    void drive();
    /// Reached the move target, or as near to it as the mesh allows.
    bool arrived() const;
    static float now();

    engine::nav::NavPathFollower path_{2.0f};
};

}  // namespace Mechs
}  // namespace Halden::Skirmish
