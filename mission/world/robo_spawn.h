#pragma once

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace engine {
template <class T>
class Schema;
}

/// The level's enemy-robot spawner: robot() brings in a copy of the `robo` template at
/// `_robo_ai_spawn`. The detonator's third-star action calls it through `instance`.
class robo_spawn : public engine::Component {
public:
    /// Of `runtime`: the spawner created last (nullptr once it is destroyed).
    static robo_spawn* instance(const engine::Runtime& runtime);

    engine::TemplateRef robo;
    engine::Ref<engine::Node> _robo_ai_spawn;

    void onCreate() override;
    void onDestroy() override;

    /// Spawns a copy of `robo` at `_robo_ai_spawn`'s position and rotation; returns it (nullptr
    /// when a reference is missing or the template cannot be copied).
    engine::Node* robot();

    static void describe(engine::Schema<robo_spawn>& s);

private:
    engine::LiveEntry<robo_spawn> live_;
};
