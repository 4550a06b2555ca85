#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"
#include "shell/PoliceService.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace engine {
template <class T>
class Schema;
}

/// The level's police-car spawner. `police_car` is a hidden police car in the level: mode 2 shows
/// that car itself (the gameplay controller reaches it through ShellServices::police(), which
/// this component provides), and Police() brings in copies of it at `police_spawn`.
class police_Ai_instance : public engine::Component, public PoliceService {
public:
    /// Of `runtime`: the spawner created last (nullptr once it is destroyed).
    static police_Ai_instance* instance(const engine::Runtime& runtime);

    engine::Ref<engine::Node> police_car;
    engine::Ref<engine::Node> police_spawn;

    /// Becomes the instance when created, so it is there before any start hook of its scene
    /// (the gameplay controller sets the modes up in its own).
    void onCreate() override;
    void onDestroy() override;

    /// Spawns a copy of `police_car` at `police_spawn`'s position and rotation; the copy is shown
    /// even though the original waits hidden. Returns it (nullptr when a reference is missing).
    engine::Node* Police();
    /// The police service: `police_car` itself.
    engine::Node* PoliceCar() override { return police_car.get(); }

    static void describe(engine::Schema<police_Ai_instance>& s);

private:
    engine::LiveEntry<police_Ai_instance> live_;
};
