/*
 * Turns damage and heal events into coloured flashes on a shield material. A hit becomes a
 * strength, findSlot picks a slot for it, and ShowEffect blends the colour straight into the
 * material while position and strength stay in effectPositions. UpdateEffects sends those
 * positions to the material and then shrinks the strengths. onStart sizes the list; while it is
 * empty, a hit finds no slot and is dropped.
 */
#include "combat/EnergyShieldController.h"

#include <algorithm>

#include "combat/HealthModifierType.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Halden::Skirmish {
namespace {

/// The shield material's fixed number of position slots.
constexpr std::size_t kMaterialSlots = 10;

void setProperty(engine::render::MaterialSettings& material, const std::string& name,
                 const glm::vec4& value) {
    material.SetColor(name, value);
}

/// A slot colour never set yet starts black, so the first flash shows its own colour.
glm::vec4 propertyOr(const engine::render::MaterialSettings& material, const std::string& name,
                     const glm::vec4& fallback) {
    return material.HasColor(name) ? material.GetColor(name) : fallback;
}

}  // namespace

void EnergyShieldController::reset() {
    energyShieldMeshRenderer =
        engine::Ref<engine::render::MeshRenderer>(node()->getComponent<engine::render::MeshRenderer>());
}

void EnergyShieldController::onStart() {
    if (!energyShieldMeshRenderer) reset();
    // A negative count becomes 0 before the cast, since as std::size_t it would turn into a huge
    // size.
    effectPositions.assign(static_cast<std::size_t>(std::max(numEffectSlots, 0)), glm::vec4(0.0f));
    // Property names are made once so showing and fading flashes does not allocate.
    positionNames_.clear();
    for (std::size_t i = 0; i < kMaterialSlots; ++i)
        positionNames_.push_back("_EffectPosition" + std::to_string(i));
    colorNames_.clear();
    for (std::size_t i = 0; i < effectPositions.size(); ++i)
        colorNames_.push_back("_EffectColor" + std::to_string(i));
}

void EnergyShieldController::update() {
    UpdateEffects();
}

// With the default multiplier, 10 damage gives a strength of 1. The damage kind and source node
// are ignored.
void EnergyShieldController::OnDamaged(float damage, glm::vec3 hitPoint, HealthModifierType*, engine::Node*) {
    ShowEffect(damageEffectMultiplier * damage, hitPoint, damageEffectColor);
}

void EnergyShieldController::OnHealed(float healing, glm::vec3 hitPoint, HealthModifierType*, engine::Node*) {
    ShowEffect(healEffectMultiplier * healing, hitPoint, healEffectColor);
}

// Merging is tried over the whole list first; otherwise an early faded slot would win over a later
// flash right beside the hit. Returns -1 when both passes fail.
int EnergyShieldController::findSlot(const glm::vec3& local) const {
    for (std::size_t i = 0; i < effectPositions.size(); ++i) {
        // The test is strict, so the default distance of 0 turns merging off, even for an
        // identical point.
        if (glm::distance(local, glm::vec3(effectPositions[i])) < mergeEffectDistance)
            return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < effectPositions.size(); ++i) {
        if (effectPositions[i].w < overrideEffectThreshold) return static_cast<int>(i);
    }
    return -1;
}

// Adds missing names up to the slot. The returned reference holds only until colorNames_ grows
// again.
const std::string& EnergyShieldController::colorName(std::size_t slot) {
    while (colorNames_.size() <= slot)
        colorNames_.push_back("_EffectColor" + std::to_string(colorNames_.size()));
    return colorNames_[slot];
}

void EnergyShieldController::ShowEffect(float effectStrength, glm::vec3 hitPosition, glm::vec4 effectColor) {
    engine::render::MeshRenderer* renderer = energyShieldMeshRenderer.get();
    if (!renderer) return;
    // Local coordinates keep a flash on its spot while the shield moves or turns.
    const glm::vec3 local = node()->inverseTransformPoint(hitPosition);
    const int found = findSlot(local);
    if (found < 0) return;
    const auto i = static_cast<std::size_t>(found);
    const float w = effectPositions[i].w;
    // A strength of 0.5 hit by 1.0 gives 1.5: the old colour then weighs one third, the new one
    // two thirds. The floor keeps the divisor above zero when both strengths are 0.
    const float blended = std::max(w + effectStrength, 0.0001f);
    const std::string& name = colorName(i);
    const glm::vec4 old = propertyOr(renderer->material, name, glm::vec4(0.0f));
    setProperty(renderer->material, name, old * (w / blended) + effectColor * (effectStrength / blended));
    // The position jumps to the newest hit; only the strengths add up.
    effectPositions[i] = glm::vec4(local, blended);
}

void EnergyShieldController::UpdateEffects() {
    engine::render::MeshRenderer* renderer = energyShieldMeshRenderer.get();
    if (!renderer) return;
    // The material has ten slots; fewer configured slots leave the rest untouched.
    const std::size_t shown = std::min({kMaterialSlots, effectPositions.size(), positionNames_.size()});
    for (std::size_t i = 0; i < shown; ++i)
        setProperty(renderer->material, positionNames_[i], effectPositions[i]);
    // At speed 1 and a 0.02 s frame, a strength of 1 drops to 0.98. The cap at 1 stops a long
    // frame from pushing strengths below zero. Fading after the write lets a new flash reach the
    // material at full strength.
    const float t = std::clamp(effectFadeSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    for (glm::vec4& slot : effectPositions)
        slot.w += (0.0f - slot.w) * t;
}

void EnergyShieldController::describe(engine::Schema<EnergyShieldController>& s) {
    s.field("effectFadeSpeed", &EnergyShieldController::effectFadeSpeed)
        .field("mergeEffectDistance", &EnergyShieldController::mergeEffectDistance)
        .field("overrideEffectThreshold", &EnergyShieldController::overrideEffectThreshold)
        .field("energyShieldMeshRenderer", &EnergyShieldController::energyShieldMeshRenderer)
        .field("numEffectSlots", &EnergyShieldController::numEffectSlots)
        .field("damageEffectMultiplier", &EnergyShieldController::damageEffectMultiplier)
        .field("damageEffectColor", &EnergyShieldController::damageEffectColor)
        .field("healEffectMultiplier", &EnergyShieldController::healEffectMultiplier)
        .field("healEffectColor", &EnergyShieldController::healEffectColor)
        .field("effectPositions", &EnergyShieldController::effectPositions)
        .operation("UpdateEffects", &EnergyShieldController::UpdateEffects)
        .operation("OnDamaged", &EnergyShieldController::OnDamaged)
        .operation("OnHealed", &EnergyShieldController::OnHealed);
}

}  // namespace Halden::Skirmish
