#include "mission/world/phys_sphere_scr.h"

#include "engine/anim/Animator.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/Physics.h"
#include "engine/store/Store.h"
#include "mission/world/PedestrianController.h"
#include "mission/world/colision_detect.h"
#include "mission/world/hana_On.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"

namespace {

/// "Onetime": an enemy mech fell in mode 3 and the fourth star is pending / has been raised.
constexpr int kFourthStarPending = 1;
constexpr int kFourthStarRaised = 2;
constexpr float kPanicRunSpeed = 50.0f;

void show(const engine::Ref<engine::Node>& n) {
    if (n) n->setActive(true);
}

}  // namespace

phys_sphere_scr* phys_sphere_scr::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<phys_sphere_scr>();
}

void phys_sphere_scr::onStart() {
    // The latest one takes over from an earlier one still there.
    if (auto* previous = instance(*runtime()); previous && previous != this) previous->live_.leave();
    live_.join(*this);
}

void phys_sphere_scr::onDestroy() {
    live_.leave();
}

void phys_sphere_scr::physicsStep() {
    ExplosionDamage();
}

void phys_sphere_scr::ExplosionDamage() {
    inside_.clear();
    engine::Physics::OverlapSphere(node()->position(), radius, inside_);
    if (inside_.empty()) return;
    // The flag is read once per pass: the first collider of a pass that finds it pending raises
    // the star and stores "raised", which every later collider of the pass would read back.
    bool fourthStarPending = storedData().getInt(keys::kOnetime, 0) == kFourthStarPending;
    for (engine::Collider* collider : inside_) {
        if (fourthStarPending) {
            raiseFourthStar();
            fourthStarPending = false;
        }
        if (colision_detect::star_Active) show(star_one);
        engine::Node& other = *collider->node();
        if (other.compareTag("Pedestrians") && colision_detect::star_Active) panic(other);
    }
}

void phys_sphere_scr::raiseFourthStar() {
    show(star_four);
    show(helicopter);
    storedData().setInt(keys::kOnetime, kFourthStarRaised);
}

void phys_sphere_scr::panic(engine::Node& pedestrian) {
    if (auto* controller = pedestrian.getComponent<PedestrianController>()) controller->setEnabled(false);
    if (auto* timer = pedestrian.getComponent<hana_On>()) timer->setEnabled(true);
    if (auto* animator = pedestrian.getComponent<engine::anim::Animator>())
        animator->setFloat("Speed", kPanicRunSpeed);
}

void phys_sphere_scr::describe(engine::Schema<phys_sphere_scr>& s) {
    s.field("radius", &phys_sphere_scr::radius)
        .field("star_one", &phys_sphere_scr::star_one)
        .field("star_four", &phys_sphere_scr::star_four)
        .field("helicopter", &phys_sphere_scr::helicopter)
        .operation("ExplosionDamage", &phys_sphere_scr::ExplosionDamage);
}
