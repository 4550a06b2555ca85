#pragma once

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}

/// The level's enemy-robot spawner: robot() brings in a copy of the `robo` template at
/// `_robo_ai_spawn`. The detonator's third-star action calls it through `instance`.
class robo_spawn : public engine::Component {
public:
    /// The spawner created last (nullptr once it is destroyed).
    static inline robo_spawn* instance = nullptr;

    engine::TemplateRef robo;
    engine::Ref<engine::Node> _robo_ai_spawn;

    void onCreate() override;
    void onDestroy() override;

    /// Spawns a copy of `robo` at `_robo_ai_spawn`'s position and rotation; returns it (nullptr
    /// when a reference is missing or the template cannot be copied).
    engine::Node* robot();

    static void describe(engine::Schema<robo_spawn>& s);
};
