#pragma once

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Places a copy of an explosion at its object's position.
class ExplosionGenerator : public engine::Component {
public:
    bool usePoolManager = false;
    engine::TemplateRef explosionTemplate;

    /// Falls back to new copies, with a warning, when there is no pool manager.
    void onStart() override;
    void Explode();

    static void describe(engine::Schema<ExplosionGenerator>& s);
};

}  // namespace Halden::Skirmish
