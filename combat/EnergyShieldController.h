#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/scene/MeshRenderer.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class HealthModifierType;

/// Draws hit flashes on a shield surface: each damage or heal on the shield's pool lights a slot
/// of the shield material (local position and strength) that fades out over time. A new hit
/// near a live flash reinforces it; otherwise it takes a faded slot. The slots are the
/// material's vec4 properties "_EffectPosition0".."_EffectPosition9" (xyz: local position,
/// w: strength) and "_EffectColor0".. (the slot's colour).
class EnergyShieldController : public engine::Component {
public:
    /// Fade rate of the flashes (per second).
    float effectFadeSpeed = 1.0f;
    /// A hit closer than this (local units) to a live flash reinforces it.
    float mergeEffectDistance = 0.0f;
    /// A flash weaker than this may be replaced.
    float overrideEffectThreshold = 0.01f;
    /// Renderer whose material shows the flashes. Default: the one on the same object.
    engine::Ref<engine::render::MeshRenderer> energyShieldMeshRenderer;
    /// The material has ten slots; this is expected to be 10.
    int numEffectSlots = 10;
    float damageEffectMultiplier = 0.1f;
    glm::vec4 damageEffectColor{0.25f, 0.25f, 1.0f, 1.0f};
    float healEffectMultiplier = 0.1f;
    glm::vec4 healEffectColor{1.0f, 0.0f, 0.5f, 1.0f};
    /// Per slot: local hit position (xyz) and strength (w); made when it starts.
    std::vector<glm::vec4> effectPositions;

    engine::render::MeshRenderer* EnergyShieldMeshRenderer() const { return energyShieldMeshRenderer.get(); }
    void SetEnergyShieldMeshRenderer(engine::render::MeshRenderer* renderer) {
        energyShieldMeshRenderer = engine::Ref<engine::render::MeshRenderer>(renderer);
    }

    /// energyShieldMeshRenderer := the renderer on the same object, if any yet.
    void reset() override;
    /// Start (first frame): one zero slot per effect slot.
    void onStart() override;
    /// Every frame: UpdateEffects().
    void update() override;
    /// A damage flash of damageEffectMultiplier x amount at the hit point.
    void OnDamaged(float damage, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                   engine::Node* damageSourceRootTransform);
    /// A heal flash of healEffectMultiplier x amount at the hit point.
    void OnHealed(float healing, glm::vec3 hitPoint, HealthModifierType* healthModifierType,
                  engine::Node* damageSourceRootTransform);
    /// Puts a flash of `effectStrength` at the world position into a slot (a near live one, else
    /// a faded one; none free: nothing) and blends the slot's material colour towards `effectColor`.
    void ShowEffect(float effectStrength, glm::vec3 hitPosition, glm::vec4 effectColor);
    /// Writes the slots to the material's "_EffectPosition0".."_EffectPosition9" and fades them.
    void UpdateEffects();

    static void describe(engine::Schema<EnergyShieldController>& s);

private:
    int findSlot(const glm::vec3& local) const;
    const std::string& colorName(std::size_t slot);

    std::vector<std::string> colorNames_;
    std::vector<std::string> positionNames_;
};

}  // namespace Halden::Skirmish
