/*
 * Shows one damageable part as a set of images tinted by its health, and passes its hits on as
 * onDamaged. Connect records the part and subscribes to it; Refresh reads its health afresh on
 * each call, so the colour does not depend on hit events.
 */
#include "mission/HUDDisplayedDamageable.h"

#include "combat/Damageable.h"
#include "engine/anim/AnimTypes.h"
#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"

void HUDDisplayedDamageable::reset() {
    visualElements = node();
}

void HUDDisplayedDamageable::onCreate() {
    if (!visualElements) visualElements = node();
    if (images.empty()) {
        std::vector<engine::ui::Image*> found;
        node()->getComponentsInChildren(found, true);
        images.assign(found.begin(), found.end());
    }
}

void HUDDisplayedDamageable::Connect(Halden::Skirmish::Damageable* d) {
    // Dropping the old subscription first keeps a repeated Connect from adding the handler twice.
    // A null part ends here with nothing subscribed and nothing recorded.
    Disconnect();
    connectedDamageable = d;
    if (d) {
        d->onDamaged.add(this, &HUDDisplayedDamageable::OnPartDamaged);
        subscribed_ = d;
    }
}

void HUDDisplayedDamageable::Disconnect() {
    // Uses subscribed_ because connectedDamageable is public and stays set after disconnecting, so
    // it need not name the part that holds the handler.
    if (auto* d = subscribed_.get()) d->onDamaged.remove(this, &HUDDisplayedDamageable::OnPartDamaged);
    subscribed_.reset();
}

void HUDDisplayedDamageable::OnPartDamaged(float, glm::vec3, Halden::Skirmish::HealthModifierType*,
                                           engine::Node*) {
    onDamaged.invoke();
}

glm::vec4 HUDDisplayedDamageable::CurrentColor() const {
    const Halden::Skirmish::Damageable* d = connectedDamageable.get();
    if (!d) return destroyedColor;
    if (d->Destroyed()) return destroyedColor;
    const float capacity = d->HealthCapacity();
    // Health 50 of 200 evaluates the gradient at 0.25; a capacity of 0 counts as fraction 0
    // instead of dividing by zero.
    return healthColorGradient.evaluate(capacity != 0.0f ? d->CurrentHealth() / capacity : 0.0f);
}

void HUDDisplayedDamageable::Refresh() {
    const bool shown = static_cast<bool>(connectedDamageable);
    // The active state is set only when it changes, though Refresh runs repeatedly.
    if (visualElements && visualElements->activeSelf() != shown) visualElements->setActive(shown);
    if (!shown) return;
    const glm::vec4 c = CurrentColor();
    for (auto& img : images) {
        if (img) img->color = c;
    }
}

void HUDDisplayedDamageable::describe(engine::Schema<HUDDisplayedDamageable>& s) {
    s.field("damageableID", &HUDDisplayedDamageable::damageableID)
        .field("visualElements", &HUDDisplayedDamageable::visualElements)
        .field("images", &HUDDisplayedDamageable::images)
        .field("healthColorGradient", &HUDDisplayedDamageable::healthColorGradient)
        .field("destroyedColor", &HUDDisplayedDamageable::destroyedColor)
        .event("onDamaged", &HUDDisplayedDamageable::onDamaged);
}
