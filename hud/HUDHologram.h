#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "combat/TeamColor.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "radar/TrackingBounds.h"
#include "hud/HUDComponent.h"

namespace engine {
class Node;
}
namespace engine::render {
class MeshRenderer;
}
namespace engine::ui {
class Text;
}

namespace Halden::Skirmish::Radar {

class TargetSelector;
class Trackable;
class UIColorManager;

/// A hologram model: its bounds (for fitting it to the display) and the renderers whose
/// materials carry the hologram shader's "_Scale", "_RimColor" and "_OutlineColor".
class Hologram : public engine::Component {
public:
    Radar::TrackingBounds bounds;
    /// Every renderer below it, collected when created.
    std::vector<engine::Ref<engine::render::MeshRenderer>> materials;

    void onCreate() override;
    static void describe(engine::Schema<Hologram>& s);
};

/// Shows one hologram under `hologramParent`, scaled to `hologramSize`, coloured, and turned
/// to show its target's attitude as seen from the orientation reference.
class HUDHologramController : public HUDComponent {
public:
    engine::Ref<engine::Node> hologramParent;
    engine::Ref<UIColorManager> colorManager;
    engine::Ref<engine::Node> orientationTarget;
    engine::Ref<engine::Node> orientationReference;
    float hologramSize = 0.3f;
    float outlineSaturationCoefficient = 0.5f;
    bool setHologramColor = true;
    glm::vec4 defaultColor{1.0f};
    engine::Ref<engine::ui::Text> label;
    engine::Ref<Hologram> hologram;

    /// Hides the previous hologram and shows `h` fitted to the display in the default colour.
    virtual void SetHologram(Hologram* h);
    virtual void ClearHologram();
    virtual void SetColor(const glm::vec4& c);
    /// The scale that fits bounds of `size` into `hologramSize`.
    float FitScale(const glm::vec3& size) const;

    void afterUpdate() override;
    static void describe(engine::Schema<HUDHologramController>& s);
};

/// The hologram of the selected target: follows its selector, takes the model named by the
/// target's "Hologram" variable and its "Label", in its team's colour.
class TargetHologramController : public HUDHologramController {
public:
    engine::Ref<Trackable> targetTrackable;
    engine::Ref<Radar::TargetSelector> targetSelector;
    std::vector<TeamColor> teamColors;
    std::string hologramTemplateKey = "Hologram";
    std::string labelKey = "Label";
    bool disableLabelIfValueMissing = false;

    void SetTarget(Trackable* t);

    void onCreate() override;
    void onDestroy() override;
    static void describe(engine::Schema<TargetHologramController>& s);

private:
    /// A copy of `source` for display: reused when this source was shown before.
    engine::Node* CopyOf(engine::Node& source);
    struct CachedCopy {
        engine::Ref<engine::Node> source;
        engine::Ref<engine::Node> copy;
    };
    std::vector<CachedCopy> copies_;
};

}  // namespace Halden::Skirmish::Radar
