#pragma once
// Shows a node that game code moves in physics steps (a follow camera's rig) between its poses of
// the last two steps while a frame is presented, as bodies are shown, so it moves every frame
// whatever the display rate. Game code always reads and writes the node's own pose; a node moved
// between steps is shown where it is. The runtime's physics service does the work; without one the
// node is shown where it stands.

#include "engine/core/Component.h"
#include "engine/physics/scene/detail/StepPoses.h"

namespace engine {

template <class T>
class Schema;
class PhysicsService;

class InterpolatedNode : public Component {
public:
    ~InterpolatedNode() override;

    /// The node was placed, not moved (a snap to a new view): it is shown there from the next step
    /// on without gliding from where it was.
    void restart() { poses_.teleported(); }

    void onEnable() override;
    void onDisable() override;

    static void describe(Schema<InterpolatedNode>& s);

private:
    friend class PhysicsService;

    PhysicsService* service_ = nullptr;
    int index_ = -1;
    physics::detail::StepPoses poses_;
};

}  // namespace engine
