/*
 * Draws tracked targets as widgets on a radar scope. After each frame's update it derives the
 * displayed range from the trackers and the zoom, then passes each tracker's targets to Visualize,
 * which asks ScopePosition for a place and takes a widget from the container for the target's
 * type. Begin and Finish on the containers must enclose the whole pass, since all trackers draw
 * from the same pools.
 */
#include "hud/HUDRadar.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "combat/Team.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/TargetLocker.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"
#include "radar/Tracker.h"
#include "hud/HUDRadarWidget.h"
#include "hud/HUDTargetBoxes.h"

namespace Halden::Skirmish::Radar {

void HUDRadar::AddTargetSelector(TargetSelector* s) {
    if (s) targetSelectors.emplace_back(s);
}
void HUDRadar::RemoveTargetSelector(TargetSelector* s) {
    // Adding does not check for duplicates, so this removes every entry for the selector.
    std::erase_if(targetSelectors, [&](const engine::Ref<TargetSelector>& r) { return r.get() == s; });
}
void HUDRadar::AddTargetLocker(TargetLocker* l) {
    if (l) targetLockers.emplace_back(l);
}
void HUDRadar::RemoveTargetLocker(TargetLocker* l) {
    std::erase_if(targetLockers, [&](const engine::Ref<TargetLocker>& r) { return r.get() == l; });
}

void HUDRadar::SetZoom(float z) {
    currentZoom = std::max(z, 0.0f);
}

bool HUDRadar::ScopePosition(const glm::vec3& rel, glm::vec3& position, bool& clamped) const {
    const float distance = glm::length(rel);
    const float range = radarDisplayRange;
    // A target exactly at the reference has no direction; zero puts it at the scope's centre
    // without dividing by zero.
    const glm::vec3 dir = distance > 0.0f ? rel / distance : glm::vec3(0.0f);
    if (distance > range) {
        // False means the target gets no widget at all; with clamping it sits on the rim instead.
        if (!clampToBorder) return false;
        position = dir * equatorRadius;
        clamped = true;
    } else {
        const float f = range > 0.0f ? distance / range : 0.0f;
        // Exponents above 1 spread out near targets and crowd far ones towards the rim: at half
        // the range with exponent 2, the radius is 1 - 0.5 * 0.5 = 0.75 of the equator. Exponent 1
        // is linear, and lower values count as 1.
        const float radius = (1.0f - std::pow(1.0f - f, std::max(scaleExponent, 1.0f))) * equatorRadius;
        position = dir * radius;
        clamped = false;
    }
    // Maps (x, y, z) to (x, z, -y), so forward distance points up the scope.
    if (VerticalAxisZ) position = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)) * position;
    // Must follow the rotation: with VerticalAxisZ the dropped z is then the height, not the
    // forward distance.
    if (display2D) position.z = 0.0f;
    return true;
}

void HUDRadar::Visualize(Tracker& tracker, Trackable& target) {
    engine::Node* reference = tracker.referenceTransform ? tracker.referenceTransform.get() : tracker.node();
    // Taken in the reference's own axes, so the scope turns with the tracker.
    targetRelPos = reference->inverseTransformPoint(target.node()->position());
    glm::vec3 position;
    bool clamped = false;
    if (!ScopePosition(targetRelPos, position, clamped)) return;
    HUDRadarWidgetContainer* container = nullptr;
    for (auto& c : radarWidgetContainers) {
        // The first container listing the type wins, so container order matters when types
        // overlap.
        if (c.holds(target.trackableType)) {
            container = &c;
            break;
        }
    }
    if (!container) return;
    HUDRadarWidget* widget = container->GetNextAvailable(widgetParent ? widgetParent.get() : node());
    if (!widget) return;
    widget->SetColor(HUDTargetBoxes::ColorFor(target.team, teamColors, defaultWidgetColor));
    bool selected = false;
    for (const auto& s : targetSelectors) {
        // Being selected by one selector is enough to mark the widget.
        if (s && s->SelectedTarget() == &target) selected = true;
    }
    widget->SetSelected(selected);
    widget->SetIsClampedToBorder(clamped);
    widget->SetLocalPosition(position);
    widget->node()->setLocalRotation(glm::quat(1, 0, 0, 0));
    // Called last, once colour, selection, clamping and position are all set.
    widget->UpdateRadarWidget();
}

void HUDRadar::afterUpdate() {
    if (!activated) {
        for (auto& c : radarWidgetContainers) {
            // An empty pass: no widget is taken between the two calls, so none is in use while the
            // radar is off.
            c.Begin();
            c.Finish();
        }
        return;
    }
    float maxRange = 0.0f;
    for (const auto& t : trackers) {
        if (t) maxRange = std::max(maxRange, t->range);
    }
    // The longest tracker range sets the scale for all of them: ranges 500 and 1000 at zoom 0.25
    // display 750. Zoom 0 shows the full range.
    radarDisplayRange = maxRange * (1.0f - currentZoom);
    for (auto& c : radarWidgetContainers)
        c.Begin();
    for (const auto& trackerRef : trackers) {
        Tracker* tracker = trackerRef.get();
        if (!tracker) continue;
        for (const auto& targetRef : tracker->targets) {
            if (Trackable* target = targetRef.get()) Visualize(*tracker, *target);
        }
    }
    for (auto& c : radarWidgetContainers)
        c.Finish();
}

void HUDRadar::describe(engine::Schema<HUDRadar>& s) {
    s.base<HUDComponent>()
        .field("trackers", &HUDRadar::trackers)
        .field("targetSelectors", &HUDRadar::targetSelectors)
        .field("targetLockers", &HUDRadar::targetLockers)
        .field("widgetParent", &HUDRadar::widgetParent)
        .field("radarWidgetContainers", &HUDRadar::radarWidgetContainers)
        .field("clampToBorder", &HUDRadar::clampToBorder)
        .field("equatorRadius", &HUDRadar::equatorRadius)
        .field("scaleExponent", &HUDRadar::scaleExponent)
        .field("currentZoom", &HUDRadar::currentZoom)
        .field("defaultWidgetColor", &HUDRadar::defaultWidgetColor)
        .field("teamColors", &HUDRadar::teamColors)
        .field("display2D", &HUDRadar::display2D)
        .field("VerticalAxisZ", &HUDRadar::VerticalAxisZ)
        .operation("SetZoom", &HUDRadar::SetZoom);
}

}  // namespace Halden::Skirmish::Radar
