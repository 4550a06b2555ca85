#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
namespace render {
class ModelRenderer;
}
}  // namespace engine

namespace Halden::Skirmish {

class HealthModifierType;

/// On a vehicle's root: every hit on one of its damage receivers makes its armour glow for a
/// moment (restarting once the last flash is over) and is reported to the scene's combat feedback with who
/// fired it; the vehicle's destruction is reported once, with the source of the last hit.
class HitFeedback : public engine::Component {
public:
    /// Emission added to the vehicle's models at the moment of a hit, fading to none.
    glm::vec3 flashColour{0.7f, 0.55f, 0.4f};
    float flashDuration = 0.12f;

    /// Listens to the receivers and the vehicle under its node, and gathers the models to flash.
    void onStart() override;
    void update() override;
    void onDisable() override;

    void OnHit(float damage, glm::vec3 hitPoint, HealthModifierType* type, engine::Node* source);
    void OnDestroyed();
    /// Seconds of flash left.
    float FlashRemaining() const { return flashLeft_; }

    static void describe(engine::Schema<HitFeedback>& s);

private:
    void setEmission(float strength);

    std::vector<engine::render::ModelRenderer*> models_;
    std::vector<engine::ScopedConnection> connections_;
    engine::Ref<engine::Node> lastSource_;
    float flashLeft_ = 0.0f;
};

}  // namespace Halden::Skirmish
