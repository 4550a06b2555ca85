#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "combat/TeamColor.h"
#include "engine/core/Ref.h"
#include "hud/HUDComponent.h"
#include "hud/HUDContainers.h"

namespace engine {
class Node;
}

namespace Halden::Skirmish::Radar {

class TargetLocker;
class TargetSelector;
class Trackable;
class Tracker;

/// The radar scope: one pooled widget per tracked target, placed by its position relative to
/// the tracker's reference, with distances compressed towards the rim, redrawn after every frame.
class HUDRadar : public HUDComponent {
public:
    std::vector<engine::Ref<Tracker>> trackers;
    std::vector<engine::Ref<TargetSelector>> targetSelectors;
    std::vector<engine::Ref<TargetLocker>> targetLockers;
    engine::Ref<engine::Node> widgetParent;
    std::vector<HUDRadarWidgetContainer> radarWidgetContainers;
    bool clampToBorder = false;
    float equatorRadius = 0.5f;
    float scaleExponent = 1.0f;
    float currentZoom = 0.0f;
    float radarDisplayRange = 0.0f;
    glm::vec3 targetRelPos{0.0f};
    glm::vec4 defaultWidgetColor{1.0f};
    std::vector<TeamColor> teamColors;
    bool display2D = false;
    bool VerticalAxisZ = true;

    virtual void AddTargetSelector(TargetSelector* s);
    virtual void RemoveTargetSelector(TargetSelector* s);
    virtual void AddTargetLocker(TargetLocker* l);
    virtual void RemoveTargetLocker(TargetLocker* l);
    virtual void Visualize(Tracker& tracker, Trackable& target);
    /// zoom := max(z, 0); the display range shrinks to (1 - zoom) of the radar's.
    void SetZoom(float z);
    /// Where a target at `rel` (tracker reference space) sits on the scope, and whether it is
    /// pinned to the rim; nothing shown when it is out of range and the scope does not clamp.
    bool ScopePosition(const glm::vec3& rel, glm::vec3& position, bool& clamped) const;

    void afterUpdate() override;
    static void describe(engine::Schema<HUDRadar>& s);
};

}  // namespace Halden::Skirmish::Radar
