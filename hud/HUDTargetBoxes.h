#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "combat/TeamColor.h"
#include "engine/core/Ref.h"
#include "hud/HUDComponent.h"
#include "hud/HUDContainers.h"
#include "hud/HUDRect.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace Halden::Skirmish::Radar {

class TargetLeader;
class TargetLocker;
class TargetSelector;
class Trackable;
class Tracker;

enum class TargetBoxOffScreenMode : int { ClampedToBorder = 0, CenterRadial = 1 };

/// A box around every target the listed trackers follow, rebuilt every HUD update from pooled
/// boxes: placed at the target's projection (or on the border / a ring when off screen),
/// sized to its bounds, coloured by team, with the selection, locks and lead points drawn.
class HUDTargetBoxes : public HUDComponent {
public:
    std::vector<engine::Ref<Tracker>> trackers;
    std::vector<engine::Ref<TargetSelector>> targetSelectors;
    std::vector<engine::Ref<TargetLocker>> targetLockers;
    std::vector<engine::Ref<TargetLeader>> targetLeaders;
    std::vector<HUDTargetBoxContainer> targetBoxContainers;
    /// The canvas the boxes live on; it also scales them (reference resolution and match).
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::RectTransform> canvasRectTransform;
    bool useMeshBoundsCenter = true;
    glm::vec2 UIViewportCoefficients{1.0f, 1.0f};
    TargetBoxOffScreenMode targetBoxOffScreenMode = TargetBoxOffScreenMode::ClampedToBorder;
    float offscreenArrowsViewportSpaceRadius = 0.2f;
    float worldSpaceDistanceFromCamera = 1.0f;
    bool useTargetWorldPosition = false;
    /// The engine's canvases draw in screen space, so this stays false.
    bool isWorldSpace = false;
    float worldSpaceScaleCoefficient = 1.0f;
    glm::vec4 defaultColor{1.0f};
    std::vector<TeamColor> teamColors;
    std::array<glm::vec3, 8> extentsCornersArray{};
    HUDRect viewportRect, screenRect, canvasRect;

    virtual void AddTargetSelector(TargetSelector* s);
    virtual void RemoveTargetSelector(TargetSelector* s);
    virtual void AddTargetLeader(TargetLeader* l);
    virtual void RemoveTargetLeader(TargetLeader* l);
    virtual void AddTargetLocker(TargetLocker* l);
    virtual void RemoveTargetLocker(TargetLocker* l);

    void OnUpdateHUD() override;
    /// Also hides every box: they live on the canvas, not under this component's object.
    void Deactivate() override;
    /// The colour of a target of `team`: its default, then the last override listed for it.
    static glm::vec4 ColorFor(const Team* team, const std::vector<TeamColor>& overrides,
                              const glm::vec4& fallback);

    /// Finds the canvas it sits on when none was set.
    void onCreate() override;
    static void describe(engine::Schema<HUDTargetBoxes>& s);

private:
    void ShowBox(HUDTargetBoxContainer& container, Tracker& tracker, Trackable& target);
    /// Places `element` at the centred viewport point `p`, or relative to `reference`.
    void AlignHUDElement(engine::ui::RectTransform& element, const glm::vec3& p, float angleDegrees,
                         bool relative, const glm::vec3& reference) const;
    bool IsSelected(const Trackable& target) const;
    glm::vec2 canvasSize_{1.0f};
};

}  // namespace Halden::Skirmish::Radar
