#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// A damage visual (smoke, fire, sparks), normally inactive, switched on once its pool's health
/// fraction falls below the threshold.
struct DamageEnabledObject {
    engine::Ref<engine::Node> damageEnabledObject;
    float healthFractionThreshold = 0.5f;

    static void describe(engine::Schema<DamageEnabledObject>& s);
};

}  // namespace Halden::Skirmish
