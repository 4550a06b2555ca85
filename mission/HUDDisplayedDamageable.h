#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class Image;
}
namespace Halden::Skirmish {
class Damageable;
class HealthModifierType;
}  // namespace Halden::Skirmish

/// One part of the damage diagram: shows the part of the target whose id it names, coloured
/// by that part's health.
class HUDDisplayedDamageable : public engine::Component {
public:
    std::string damageableID;
    engine::Ref<Halden::Skirmish::Damageable> connectedDamageable;
    engine::Ref<engine::Node> visualElements;
    std::vector<engine::Ref<engine::ui::Image>> images;
    engine::anim::Gradient healthColorGradient =
        engine::anim::Gradient::between({1.0f, 0.1f, 0.1f, 1.0f}, {1.0f, 0.75f, 0.25f, 1.0f});
    glm::vec4 destroyedColor{0.0f, 0.0f, 0.0f, 0.33f};
    engine::Event<> onDamaged;

    const std::string& DamageableID() const { return damageableID; }
    /// Shows `d` from now on and raises onDamaged on every hit it takes.
    void Connect(Halden::Skirmish::Damageable* d);
    /// Stops following hits; the part stays recorded.
    void Disconnect();
    /// The colour the part shows now: destroyed, or the gradient at its health fraction.
    glm::vec4 CurrentColor() const;

    /// visualElements := its own object; images := every image below it.
    void reset() override;
    void onCreate() override;
    /// Shows the visual elements only while a part is recorded and colours the images. The
    /// diagram calls it every frame (the item's own object may be the one it hides).
    void Refresh();
    static void describe(engine::Schema<HUDDisplayedDamageable>& s);

private:
    void OnPartDamaged(float amount, glm::vec3 hitPoint, Halden::Skirmish::HealthModifierType* type,
                       engine::Node* source);
    engine::Ref<Halden::Skirmish::Damageable> subscribed_;
};
