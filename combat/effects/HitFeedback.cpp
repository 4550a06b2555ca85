/*
 * Turns damage events into a fading emission on the models and into hit and kill reports. onStart
 * gathers the models and subscribes to the receivers and the vehicle; from then on OnHit starts a
 * flash and update fades it by frame time. The remaining flash time is the state they share: above
 * zero it holds off a new flash and keeps update working.
 */
#include "combat/effects/HitFeedback.h"

#include "combat/DamageReceiver.h"
#include "combat/Vehicle.h"
#include "combat/effects/CombatFeedback.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/scene/ModelRenderer.h"

namespace Halden::Skirmish {

void HitFeedback::onStart() {
    node()->getComponentsInChildren(models_, true);
    std::vector<DamageReceiver*> receivers;
    node()->getComponentsInChildren(receivers, true);
    connections_.reserve(receivers.size() + 1);
    for (DamageReceiver* r : receivers) {
        connections_.emplace_back(
            r->onDamaged.connect([this](float damage, glm::vec3 point, HealthModifierType* type,
                                        engine::Node* source) { OnHit(damage, point, type, source); }));
    }
    if (Vehicle* vehicle = node()->getComponent<Vehicle>())
        connections_.emplace_back(vehicle->onDestroyed.connect([this] { OnDestroyed(); }));
}

void HitFeedback::OnHit(float damage, glm::vec3 hitPoint, HealthModifierType*, engine::Node* source) {
    if (damage <= 0.0f) return;
    // Stored before the flash check, so the kill is credited to the latest damaging hit even when
    // that hit started no flash.
    lastSource_ = engine::Ref<engine::Node>(source);
    // A beam hits every frame: the flash restarts only once the last one is over, so armour under
    // a beam flickers rather than staying lit.
    if (flashLeft_ <= 0.0f) {
        flashLeft_ = flashDuration;
        setEmission(1.0f);
    }
    CombatFeedback::ReportHit(node(), source, hitPoint);
}

void HitFeedback::OnDestroyed() {
    CombatFeedback::ReportKill(node(), lastSource_.get());
}

void HitFeedback::update() {
    if (flashLeft_ <= 0.0f) return;
    flashLeft_ -= engine::Time::deltaTime();
    // Fades linearly: with a duration of 0.12 and 0.09 left, the strength is 0.75. The frame that
    // crosses zero writes 0 here, which matters because the early return above skips later frames.
    setEmission(flashLeft_ > 0.0f && flashDuration > 0.0f ? flashLeft_ / flashDuration : 0.0f);
    if (flashLeft_ < 0.0f) flashLeft_ = 0.0f;
}

// Emission is cleared here because update is what fades it; otherwise a flash cut short would
// leave the models lit.
void HitFeedback::onDisable() {
    flashLeft_ = 0.0f;
    setEmission(0.0f);
}

void HitFeedback::setEmission(float strength) {
    const glm::vec4 emission(flashColour * strength, 1.0f);
    for (engine::render::ModelRenderer* m : models_)
        m->material.SetColor(engine::render::property::emissionColor(), emission);
}

void HitFeedback::describe(engine::Schema<HitFeedback>& s) {
    s.field("flashColour", &HitFeedback::flashColour)
        .field("flashDuration", &HitFeedback::flashDuration)
        .operation("OnDestroyed", &HitFeedback::OnDestroyed);
}

}  // namespace Halden::Skirmish
