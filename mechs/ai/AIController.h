#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/nav/NavPathFollower.h"
#include "mechs/ai/TorsoAim.h"
#include "mechs/control/MechInput.h"

class CombatZone;

namespace Halden::Skirmish {

class Damageable;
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
/// Hurt (its weakest part below `coverHealthFraction`) it breaks off to the nearest point behind a
/// building away from its target for `coverSeconds`, at most once every `coverCooldown` seconds;
/// hits that take `hardHitFraction` of a part's capacity within a second make it jump and fire its
/// jetpack for `jetpackSeconds`, at most once every `jumpCooldown` seconds.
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
    float coverHealthFraction = 0.5f;
    float coverSeconds = 4.0f;
    float coverCooldown = 10.0f;
    float hardHitFraction = 0.08f;
    float jetpackSeconds = 0.3f;
    float jumpCooldown = 6.0f;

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

    /// The lowest health fraction of the vehicle's damageable parts (1 without any).
    float HealthFraction() const;
    /// In a cover window: walking to, or holding, a point hidden from the target.
    bool TakingCover() const { return now() < coverUntil_; }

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
    void onDamaged(const Damageable& part, float damage);
    /// Opens a cover window when hurt and ready for one and a hidden point is near; true while
    /// one is open (the move target is then the cover point).
    bool takeCover();
    /// Jumps after a hard hit and fires the jetpack once the legs have left the ground.
    void evadeByAir();

    engine::nav::NavPathFollower path_{2.0f};
    std::vector<engine::Ref<Damageable>> parts_;
    float coverUntil_ = -1.0f;
    float coverReadyAt_ = 0.0f;
    bool hardHit_ = false;
    float burstStartedAt_ = -1.0f;
    float burstFraction_ = 0.0f;
    float jumpStartedAt_ = -1.0f;
    float jumpReadyAt_ = 0.0f;
};

}  // namespace Mechs
}  // namespace Halden::Skirmish
