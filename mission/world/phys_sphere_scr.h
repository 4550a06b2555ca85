#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace engine {
class Collider;
template <class T>
class Schema;
}  // namespace engine

/// The wanted-level and panic sphere around its object. Every physics step it scans the colliders
/// within `radius`; while any is inside it shows the fourth star (and sends the helicopter) once
/// an enemy mech has fallen in mode 3, shows the first star once `colision_detect::star_Active`
/// is set, and, with the star set, puts every pedestrian inside into panic.
class phys_sphere_scr : public engine::Component {
public:
    /// Of `runtime`: the sphere that started last (nullptr once it is destroyed).
    static phys_sphere_scr* instance(const engine::Runtime& runtime);

    float radius = 0.0f;
    engine::Ref<engine::Node> star_one;
    engine::Ref<engine::Node> star_four;
    engine::Ref<engine::Node> helicopter;

    void onStart() override;
    void onDestroy() override;
    void physicsStep() override;

    /// One pass of the sphere scan.
    void ExplosionDamage();

    static void describe(engine::Schema<phys_sphere_scr>& s);

private:
    void raiseFourthStar();
    static void panic(engine::Node& pedestrian);

    std::vector<engine::Collider*> inside_;  ///< reused every pass, so a steady scan allocates nothing

private:
    engine::LiveEntry<phys_sphere_scr> live_;
};
