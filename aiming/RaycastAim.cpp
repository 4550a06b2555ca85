/*
 * Casts a ray from the aim origin on every update, keeps the point it reaches in aimPosition and
 * points the weapons' aim assists there. The origin can be assigned or taken from the camera that
 * the camera target reports. steer notes each assist's own update flag in driven_ before switching
 * it off, and releaseAssists restores the flags when the origin is missing or the component is
 * disabled.
 */
#include "aiming/RaycastAim.h"

#include <algorithm>

#include "camera/CameraEntity.h"
#include "camera/CameraTarget.h"
#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/render/scene/Camera.h"
#include "weapons/AimAssist.h"
#include "weapons/Weapons.h"

namespace Halden::Skirmish {

void RaycastAim::reset() {
    weapons = engine::Ref<Weapons>(node()->getComponent<Weapons>());
    cameraTarget =
        engine::Ref<CameraSystem::CameraTarget>(node()->getComponent<CameraSystem::CameraTarget>());
    aimMask = engine::physics::kAllLayers;
}

void RaycastAim::onCreate() {
    CameraSystem::CameraTarget* target = cameraTarget.get();
    if (!target) return;
    target->onCameraTargeting.add(this, &RaycastAim::OnCameraFollowing);
    // A camera that was already following before this subscription is picked up here, without
    // waiting for the next event.
    if (CameraSystem::CameraEntity* entity = target->GetCameraEntity())
        OnCameraFollowing(entity->MainCamera());
}

// A null camera clears the origin, which makes the next Aim release the assists. With
// useCameraForRaycast off, the assigned origin is left alone.
void RaycastAim::OnCameraFollowing(engine::render::Camera* camera) {
    if (useCameraForRaycast) aimRaycastOrigin = engine::Ref<engine::Node>(camera ? camera->node() : nullptr);
}

const engine::Node* RaycastAim::ownVehicle() const {
    const Vehicle* vehicle = node()->getComponentInParent<Vehicle>();
    return vehicle ? vehicle->node() : node();
}

void RaycastAim::Aim() {
    const engine::Node* origin = aimRaycastOrigin.get();
    if (!origin) {
        releaseAssists();
        return;
    }
    const glm::vec3 from = origin->position();
    const glm::vec3 forward = origin->forward();
    engine::QueryOptions options;
    options.mask = aimMask;
    options.triggers = ignoreTriggerColliders ? engine::QueryTriggerInteraction::Ignore
                                              : engine::QueryTriggerInteraction::Collide;
    // Otherwise the ray could stop on the player's own hull when it stands between the camera and
    // the scene.
    options.ignoreSubtree = ownVehicle();
    engine::RaycastHit hit;
    engine::PhysicsService* physics = runtime() ? runtime()->service<engine::PhysicsService>() : nullptr;
    const bool hitSomething = physics && physics->raycast(from, forward, kAimRange, hit, options);
    // A missing physics service counts as a miss. From (0, 2, 0) along (0, 0, 1), a miss gives (0,
    // 2, 1000).
    aimPosition = hitSomething ? hit.point : from + forward * kAimRange;

    if (Weapons* w = weapons.get()) {
        for (const auto& ref : w->AimAssists()) {
            if (AimAssist* assist = ref.get()) steer(*assist);
        }
    }
}

void RaycastAim::steer(AimAssist& assist) {
    const bool known = std::any_of(driven_.begin(), driven_.end(),
                                   [&](const auto& entry) { return entry.first.get() == &assist; });
    // The flag is saved on first contact only, before the next line clears it. Saving it again a
    // frame later would store false and lose the assist's own setting.
    if (!known) driven_.emplace_back(engine::Ref<AimAssist>(&assist), assist.IndependentUpdate());
    assist.IndependentUpdate(false);
    assist.Aim(aimPosition);
    // A switched-off assist still points its barrel at the crosshair; it only stops pulling.
    if (assist.isActiveAndEnabled() && assist.TargetInsideAngle()) assist.UpdateAimAssist();
}

// Emptying the list lets a later steer read the flags afresh. Entries whose assist no longer
// exists are skipped.
void RaycastAim::releaseAssists() {
    for (const auto& [assist, independent] : driven_) {
        if (assist) assist->IndependentUpdate(independent);
    }
    driven_.clear();
}

void RaycastAim::update() {
    Aim();
}

void RaycastAim::onDisable() {
    releaseAssists();
}

void RaycastAim::describe(engine::Schema<RaycastAim>& s) {
    using C = RaycastAim;
    s.field("weapons", &C::weapons)
        .field("ignoreTriggerColliders", &C::ignoreTriggerColliders)
        .field("aimMask", &C::aimMask)
        .field("aimRaycastOrigin", &C::aimRaycastOrigin)
        .field("useCameraForRaycast", &C::useCameraForRaycast)
        .field("cameraTarget", &C::cameraTarget)
        .field("aimPosition", &C::aimPosition)
        .operation("Aim", &C::Aim);
}

}  // namespace Halden::Skirmish
