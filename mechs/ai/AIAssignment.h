#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CombatZone;

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class PatrolRoute;
namespace Mechs {
class AIController;
}

/// Hands a placed mech's AI the patrol route and combat zone of its level. A placed robot
/// template cannot point at nodes outside itself, so the level points at the robot instead.
class AIAssignment : public engine::Component {
public:
    engine::Ref<Mechs::AIController> controller;
    engine::Ref<PatrolRoute> patrolRoute;
    engine::Ref<CombatZone> combatZone;

    void onCreate() override;

    static void describe(engine::Schema<AIAssignment>& s);
};

}  // namespace Halden::Skirmish
