/*
 * Points a barrel at a target, or back along its parent when there is nothing suitable to aim at.
 * The target comes from the target leader if one is set, otherwise from the fixed target, and must
 * lie inside a cone around a reference node. Aim bypasses both choices and turns the barrel to a
 * given point.
 */
#include "weapons/AimAssist.h"

#include "combat/missiles/Maneuvring.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/TargetLeader.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish {

namespace {
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
}

void AimAssist::Aim(const glm::vec3& point) {
    engine::Node* barrel = aimTransform.get();
    if (!barrel) return;
    // A barrel without a parent falls back to the world's Y axis.
    const glm::vec3 up = barrel->parent() ? barrel->parent()->up() : glm::vec3(0, 1, 0);
    barrel->lookAt(point, up);
}

void AimAssist::ClearAim() {
    if (aimTransform) aimTransform->setLocalRotation(kIdentity);
}

void AimAssist::UpdateAimAssist() {
    Radar::Trackable* led = targetLeader ? targetLeader->Target() : nullptr;
    // A leader that is set but has no target yields null; the fixed target is not used as a
    // fallback.
    currentTarget = engine::Ref<engine::Node>(targetLeader ? (led ? led->node() : nullptr) : target.get());
    engine::Node* barrel = aimTransform.get();
    if (!barrel) return;
    // The cone is measured from a node other than the barrel by default, since the barrel's own
    // direction changes with each correction.
    const engine::Node* reference =
        angleReferenceTransform ? angleReferenceTransform.get() : barrel->parent();
    if (!currentTarget || !reference) {
        ClearAim();
        return;
    }
    const glm::vec3 aimPoint = targetLeader ? targetLeader->LeadTargetPosition() : currentTarget->position();
    // The comparison is strict, so the default angle of 0 never assists. The limit uses the same
    // unit that Maneuvring::Angle returns.
    if (Maneuvring::Angle(reference->forward(), aimPoint - reference->position()) < aimAssistAngle) {
        barrel->lookAt(aimPoint, reference->up());
    } else {
        ClearAim();
    }
}

// Repeats the choices of UpdateAimAssist without moving the barrel or changing currentTarget, so
// keep the two in step.
bool AimAssist::TargetInsideAngle() const {
    Radar::Trackable* led = targetLeader ? targetLeader->Target() : nullptr;
    const engine::Node* aimed = targetLeader ? (led ? led->node() : nullptr) : target.get();
    const engine::Node* barrel = aimTransform.get();
    const engine::Node* reference =
        angleReferenceTransform ? angleReferenceTransform.get() : (barrel ? barrel->parent() : nullptr);
    if (!aimed || !reference) return false;
    const glm::vec3 aimPoint = targetLeader ? targetLeader->LeadTargetPosition() : aimed->position();
    return Maneuvring::Angle(reference->forward(), aimPoint - reference->position()) < aimAssistAngle;
}

void AimAssist::update() {
    // With the flag off, the barrel follows only when other code calls UpdateAimAssist or Aim.
    if (independentUpdate) UpdateAimAssist();
}

// currentTarget is not listed; UpdateAimAssist overwrites it on each call.
void AimAssist::describe(engine::Schema<AimAssist>& s) {
    s.field("independentUpdate", &AimAssist::independentUpdate)
        .field("angleReferenceTransform", &AimAssist::angleReferenceTransform)
        .field("aimTransform", &AimAssist::aimTransform)
        .field("aimAssistAngle", &AimAssist::aimAssistAngle)
        .field("target", &AimAssist::target)
        .field("targetLeader", &AimAssist::targetLeader)
        .operation("ClearAim", &AimAssist::ClearAim);
}

}  // namespace Halden::Skirmish
