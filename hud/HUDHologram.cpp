/*
 * Shows a model of the selected target as a small hologram that is scaled, coloured and turned to
 * match the target's attitude. A selection change reaches SetTarget, which reads the model and
 * label from the target's variables, gets a copy from CopyOf and hands it to SetHologram, then
 * applies the team colour. From then on afterUpdate keeps the rotation current. Replaced holograms
 * are hidden rather than destroyed, which lets copies_ hand them out again when their source is
 * selected once more.
 */
#include "hud/HUDHologram.h"

#include "combat/pooling/PoolManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "hud/HUDTargetBoxes.h"
#include "hud/UIColorManager.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::Radar {

void Hologram::onCreate() {
    std::vector<engine::render::MeshRenderer*> found;
    node()->getComponentsInChildren(found, true);
    materials.assign(found.begin(), found.end());
}

void Hologram::describe(engine::Schema<Hologram>& s) {
    s.field("bounds", &Hologram::bounds);
}

// Uses the mean of the three sides, not the longest: a size of (1, 1, 4) has mean 2, so a
// hologramSize of 0.3 gives scale 0.15 and a longest side of 0.6. Empty bounds give 1 instead of a
// division by zero.
float HUDHologramController::FitScale(const glm::vec3& size) const {
    const float meanSize = (size.x + size.y + size.z) / 3.0f;
    return meanSize > 0.0f ? hologramSize / meanSize : 1.0f;
}

void HUDHologramController::ClearHologram() {
    if (hologram) hologram->node()->setActive(false);
    hologram.reset();
}

void HUDHologramController::SetHologram(Hologram* h) {
    // Setting the same hologram again skips the hiding, so it is not switched off and on. A null h
    // hides the current one and leaves none.
    if (hologram && hologram.get() != h) hologram->node()->setActive(false);
    hologram = h;
    if (!h) return;
    engine::Node* n = h->node();
    if (hologramParent) n->setParent(hologramParent.get(), false);
    n->setLocalPosition(glm::vec3(0.0f));
    n->setLocalRotation(glm::quat(1, 0, 0, 0));
    n->setActive(true);  // a copy of a hidden model collects its renderers once it is live
    const float s = FitScale(h->bounds.size);
    n->setLocalScale(glm::vec3(s));
    for (auto& r : h->materials) {
        // The shader gets the same factor as the node, so this must follow the activation above,
        // which fills the renderer list.
        if (r) r->material.SetFloat("_Scale", s);
    }
    SetColor(defaultColor);
}

// With setHologramColor off, neither the materials nor the colour manager are touched. The outline
// takes the same colour with its saturation multiplied: at a coefficient of 0.5, a saturation of
// 0.8 becomes 0.4.
void HUDHologramController::SetColor(const glm::vec4& c) {
    if (!setHologramColor) return;
    if (hologram) {
        ColorParameters outline = ColorParameters::From(c);
        outline.saturation *= outlineSaturationCoefficient;
        const glm::vec4 outlineColor = outline.ToColor();
        for (auto& r : hologram->materials) {
            if (!r) continue;
            r->material.SetColor("_RimColor", c);
            r->material.SetColor("_OutlineColor", outlineColor);
        }
    }
    // Runs without a hologram too, so the rest of the display still takes the colour.
    if (colorManager) colorManager->SetColor(c);
}

void HUDHologramController::afterUpdate() {
    if (!hologram || !orientationTarget || !orientationReference) return;
    const engine::Node& ref = *orientationReference;
    const glm::vec3 dir = orientationTarget->position() - ref.position();
    // With the two nodes at the same place there is no line of sight, so the last rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    const glm::quat q = engine::lookRotation(glm::normalize(dir), ref.up());
    // Equals inverse(q) * target rotation: the target's attitude relative to the line of sight. A
    // target that points straight away from the reference with the same up gives the identity, so
    // the hologram is seen from behind.
    hologram->node()->setLocalRotation(glm::inverse(glm::inverse(orientationTarget->rotation()) * q));
}

void HUDHologramController::describe(engine::Schema<HUDHologramController>& s) {
    s.base<HUDComponent>()
        .field("hologramParent", &HUDHologramController::hologramParent)
        .field("colorManager", &HUDHologramController::colorManager)
        .field("orientationTarget", &HUDHologramController::orientationTarget)
        .field("orientationReference", &HUDHologramController::orientationReference)
        .field("hologramSize", &HUDHologramController::hologramSize)
        .field("outlineSaturationCoefficient", &HUDHologramController::outlineSaturationCoefficient)
        .field("setHologramColor", &HUDHologramController::setHologramColor)
        .field("defaultColor", &HUDHologramController::defaultColor)
        .field("label", &HUDHologramController::label);
}

// Copies are matched by the source node itself, not its name, and an entry whose copy is gone is
// passed over. A new copy comes from the pool when there is a pool manager and the source has a
// template name, otherwise it is instantiated directly. A failed copy is not stored, so the next
// selection tries again.
engine::Node* TargetHologramController::CopyOf(engine::Node& source) {
    for (auto& c : copies_) {
        if (c.source.get() == &source && c.copy) return c.copy.get();
    }
    engine::Node* copy = nullptr;
    const std::string& name = engine::templateNameOf(source);
    auto* pools = runtime()->singleIfAny<Pooling::PoolManager>();
    if (pools && !name.empty()) {
        copy = pools->Get(name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), hologramParent.get());
    } else {
        copy = engine::instantiate(source, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), hologramParent.get());
    }
    if (copy) copies_.push_back({engine::Ref<engine::Node>(&source), engine::Ref<engine::Node>(copy)});
    return copy;
}

void TargetHologramController::SetTarget(Trackable* t) {
    targetTrackable = t;
    if (!t) {
        ClearHologram();
        orientationTarget.reset();
        return;
    }
    // Set before the model is looked up; afterUpdate reads the target's position and rotation from
    // this node.
    orientationTarget = t->node();
    if (label) {
        if (const LinkableVariable* v = t->variable(labelKey)) {
            label->node()->setActive(true);
            label->text = v->StringValue();
        } else if (disableLabelIfValueMissing) {
            label->node()->setActive(false);
        }
    }
    const LinkableVariable* v = t->variable(hologramTemplateKey);
    engine::Node* source = v ? v->ObjectValue() : nullptr;
    if (!source) return;
    engine::Node* copy = CopyOf(*source);
    if (!copy) return;
    auto* h = copy->getComponent<Hologram>();
    if (!h) {
        engine::log::error("The hologram template '{}' has no Hologram component", source->name());
        // The copy stays in copies_, so selecting this source again finds it, logs again and hides
        // it again.
        copy->setActive(false);
        return;
    }
    SetHologram(h);
    // Must come after SetHologram, which ends by applying defaultColor and would overwrite the
    // team colour.
    SetColor(HUDTargetBoxes::ColorFor(t->team, teamColors, defaultColor));
}

void TargetHologramController::onCreate() {
    // The base step is what honours activateOnAwake, so an override has to keep this call.
    HUDHologramController::onCreate();
    if (targetSelector)
        targetSelector->onSelectedTargetChanged.add(this, &TargetHologramController::SetTarget);
}

void TargetHologramController::onDestroy() {
    // Undoes the registration from onCreate, so the selector no longer calls a destroyed object.
    // This works only if targetSelector has not been changed in between.
    if (targetSelector)
        targetSelector->onSelectedTargetChanged.remove(this, &TargetHologramController::SetTarget);
}

void TargetHologramController::describe(engine::Schema<TargetHologramController>& s) {
    s.base<HUDHologramController>()
        .field("targetSelector", &TargetHologramController::targetSelector)
        .field("teamColors", &TargetHologramController::teamColors)
        .field("hologramTemplateKey", &TargetHologramController::hologramTemplateKey)
        .field("labelKey", &TargetHologramController::labelKey)
        .field("disableLabelIfValueMissing", &TargetHologramController::disableLabelIfValueMissing);
}

}  // namespace Halden::Skirmish::Radar
