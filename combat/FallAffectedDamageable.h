#pragma once

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Damageable;

/// A pool hurt by hard landings, as the character motor's fall damage uses it: landing speeds
/// between the two velocities map through the curve onto 0 to maxFallDamage.
struct FallAffectedDamageable {
    engine::Ref<Damageable> damageable;
    engine::anim::AnimationCurve landingVelocityToDamageCurve =
        engine::anim::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    float maxFallDamage = 0.0f;
    float minFallDamageVelocity = 5.0f;
    float maxFallDamageVelocity = 20.0f;

    static void describe(engine::Schema<FallAffectedDamageable>& s);
};

}  // namespace Halden::Skirmish
