/*
 * Rebuilds the target boxes on each HUD update. OnUpdateHUD refreshes the canvas size and the
 * rectangles, opens a round on each container with Begin, lets ShowBox claim one pooled box per
 * matching tracker, target and container, and closes the round with Finish. ShowBox projects the
 * target, moves the box to the border or a ring when it is out of view, then adds size, colour,
 * locks and lead markers. It dereferences the camera and the canvas unchecked, so it may run only
 * behind OnUpdateHUD's guard.
 */
#include "hud/HUDTargetBoxes.h"

#include <algorithm>
#include <cmath>

#include "combat/Team.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/CanvasPoint.h"
#include "hud/HUDTargetBox.h"
#include "hud/HUDTargetBoxLeads.h"
#include "hud/HUDTargetBoxesFunctions.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"
#include "radar/Tracker.h"

namespace Halden::Skirmish::Radar {
namespace {

// A null item is ignored, so the Add methods never put an empty entry in the lists.
template <class T>
void addUnique(std::vector<engine::Ref<T>>& list, T* item) {
    if (item) list.emplace_back(item);
}

// Erases only the first entry that refers to the item, so one listed twice needs two removals. An
// item that isn't listed changes nothing.
template <class T>
void removeOne(std::vector<engine::Ref<T>>& list, T* item) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void HUDTargetBoxes::AddTargetSelector(TargetSelector* s) {
    addUnique(targetSelectors, s);
}
void HUDTargetBoxes::RemoveTargetSelector(TargetSelector* s) {
    removeOne(targetSelectors, s);
}
void HUDTargetBoxes::AddTargetLeader(TargetLeader* l) {
    addUnique(targetLeaders, l);
}
void HUDTargetBoxes::RemoveTargetLeader(TargetLeader* l) {
    removeOne(targetLeaders, l);
}
void HUDTargetBoxes::AddTargetLocker(TargetLocker* l) {
    addUnique(targetLockers, l);
}
void HUDTargetBoxes::RemoveTargetLocker(TargetLocker* l) {
    removeOne(targetLockers, l);
}

// Without a team the overrides aren't consulted at all. The loop runs to the end on purpose: when
// a team is listed twice, the later colour wins.
glm::vec4 HUDTargetBoxes::ColorFor(const Team* team, const std::vector<TeamColor>& overrides,
                                   const glm::vec4& fallback) {
    if (!team) return fallback;
    glm::vec4 c = team->defaultColor;
    for (const TeamColor& tc : overrides) {
        if (tc.team == team) c = tc.color;
    }
    return c;
}

void HUDTargetBoxes::onCreate() {
    if (!canvas) canvas = node()->getComponentInParent<engine::ui::Canvas>();
    // Depends on the canvas lookup above, so the order matters. References that were already set
    // are kept.
    if (!canvasRectTransform && canvas)
        canvasRectTransform = canvas->node()->getComponent<engine::ui::RectTransform>();
    HUDComponent::onCreate();
}

void HUDTargetBoxes::Deactivate() {
    for (auto& c : targetBoxContainers) {
        // A round in which no box is claimed leaves none of them showing.
        c.Begin();
        c.Finish();
    }
    HUDComponent::Deactivate();
}

// One selector holding this very object is enough; the comparison is by address, not by type or
// team.
bool HUDTargetBoxes::IsSelected(const Trackable& target) const {
    for (const auto& s : targetSelectors) {
        if (s && s->SelectedTarget() == &target) return true;
    }
    return false;
}

void HUDTargetBoxes::OnUpdateHUD() {
    engine::render::Camera* camera = hudCamera.get();
    if (!camera || !canvas) return;
    isWorldSpace = false;
    const glm::vec2 reference = canvas->referenceResolution;
    const float m = canvas->matchWidthOrHeight;
    // Blends 1 / width and 1 / height of the reference resolution by the match value: 2000 x 1000
    // with a match of 0.5 gives 0.00025 + 0.0005 = 0.00075. Both sides of the resolution must be
    // non-zero.
    worldSpaceScaleCoefficient = (1.0f - m) / reference.x + m / reference.y;
    canvasSize_ = canvas->size();
    // Coefficients of 1 span -0.5 to 0.5, the full centred viewport. With 0.8 the limits are -0.4
    // and 0.4, so a target near the screen edge already counts as out of view.
    viewportRect = HUDRect::centred(UIViewportCoefficients);
    screenRect =
        HUDRect::centred(UIViewportCoefficients * glm::vec2(static_cast<float>(engine::Screen::width()),
                                                            static_cast<float>(engine::Screen::height())));
    canvasRect = HUDRect::centred(UIViewportCoefficients * canvasSize_);

    for (auto& c : targetBoxContainers)
        c.Begin();
    // When switched off, the round still opens and closes around this block, so boxes from the
    // previous update don't linger.
    if (activated) {
        for (const auto& trackerRef : trackers) {
            Tracker* tracker = trackerRef.get();
            if (!tracker) continue;
            for (const auto& targetRef : tracker->targets) {
                Trackable* target = targetRef.get();
                if (!target) continue;
                for (auto& container : targetBoxContainers) {
                    // A target followed by two trackers gets a box for each, with the distance
                    // measured from that tracker; a type held by two containers likewise gets one
                    // from each.
                    if (container.holds(target->trackableType)) ShowBox(container, *tracker, *target);
                }
            }
        }
    }
    for (auto& c : targetBoxContainers)
        c.Finish();
}

void HUDTargetBoxes::ShowBox(HUDTargetBoxContainer& container, Tracker& tracker, Trackable& target) {
    HUDTargetBox* box = container.GetNextAvailable(canvas->node());
    if (!box || !box->rectTransform) return;
    const engine::render::Camera& camera = *hudCamera;

    box->SetIsSelectedTarget(IsSelected(target));

    const glm::vec3 anchor = useMeshBoundsCenter ? target.aimPoint() : target.node()->position();
    const glm::vec3 v = HUDTargetBoxesFunctions::GetViewportPosition(anchor, camera, true);
    // The depth test is needed because a point behind the camera is mirrored before projecting, so
    // its x and y alone can fall inside the rectangle.
    const bool inView = viewportRect.contains(glm::vec2(v)) && v.z > 0.0f;
    box->SetIsInView(inView);
    box->SetDistance(glm::distance(target.node()->position(), tracker.node()->position()));

    glm::vec3 placed = v;
    float angle = 0.0f;
    if (!inView) {
        if (targetBoxOffScreenMode == TargetBoxOffScreenMode::ClampedToBorder) {
            placed = HUDTargetBoxesFunctions::ClampToBorder(v, viewportRect, angle);
        } else {
            glm::vec2 dir(v.x, v.y);
            const float len = glm::length(dir);
            // A target exactly on the view axis has no direction; the zero vector puts its box at
            // the centre and avoids dividing by zero.
            dir = len > 0.0f ? dir / len : glm::vec2(0.0f);
            dir *= offscreenArrowsViewportSpaceRadius;
            // Viewport x covers the wider side of the screen, so it is scaled down to keep the
            // ring round: with radius 0.2 and aspect 2, a target to the right lands at x = 0.1, as
            // many pixels from the centre as y = 0.2.
            dir.x /= camera.aspect();
            placed = glm::vec3(dir, v.z);
            angle = glm::degrees(std::atan2(dir.y, dir.x));
        }
    }
    AlignHUDElement(*box->rectTransform, placed, angle, false, glm::vec3(0.0f));

    // The corner array is a member passed by reference, so the same storage serves each target.
    const glm::vec2 size =
        HUDTargetBoxesFunctions::GetViewportSize(target, extentsCornersArray, camera, canvasRect);
    box->SetSize(canvasExtentFromViewport(*canvas, size));

    box->SetColor(ColorFor(target.team, teamColors, defaultColor));

    for (const auto& l : targetLockers) {
        if (l && l->Target() == &target) box->AddLock(l.get());
    }
    for (const auto& l : targetLeaders) {
        if (!l || l->Target() != &target) continue;
        HUDTargetBox_LeadTargetBoxController* marker = box->GetLeadTargetBox();
        if (!marker || !marker->box) continue;
        if (auto* markerRect = marker->box->rectTransform()) {
            // The offset is taken from where the box was placed, not from the target's own
            // projection, so it also holds for a box moved to the border: lead x 0.15 with the box
            // at 0.1 gives 0.05.
            const glm::vec3 lead =
                HUDTargetBoxesFunctions::GetViewportPosition(l->leadTargetPosition, camera, true);
            AlignHUDElement(*markerRect, lead, 0.0f, true, placed);
        }
        // Comes after the marker is placed, since the line is laid from the box centre to the
        // marker's position.
        marker->UpdateLeadTargetBox();
    }
    // Raised last, so that listeners find the box already placed, sized and coloured.
    box->UpdateTargetBox(&target);
}

void HUDTargetBoxes::AlignHUDElement(engine::ui::RectTransform& element, const glm::vec3& p,
                                     float angleDegrees, bool relative, const glm::vec3& reference) const {
    // A lead marker sits under its box: only the offset counts, and offsets have no origin.
    element.anchoredPosition = relative ? canvasExtentFromViewport(*canvas, glm::vec2(p - reference))
                                        : canvasPointFromViewport(*canvas, glm::vec2(p));
    // Written even for an angle of 0, so a reused box loses the rotation it had at the border.
    element.node()->setLocalEulerAngles(glm::vec3(0.0f, 0.0f, angleDegrees));
}

void HUDTargetBoxes::describe(engine::Schema<HUDTargetBoxes>& s) {
    s.base<HUDComponent>()
        .field("trackers", &HUDTargetBoxes::trackers)
        .field("targetSelectors", &HUDTargetBoxes::targetSelectors)
        .field("targetLockers", &HUDTargetBoxes::targetLockers)
        .field("targetLeaders", &HUDTargetBoxes::targetLeaders)
        .field("targetBoxContainers", &HUDTargetBoxes::targetBoxContainers)
        .field("canvas", &HUDTargetBoxes::canvas)
        .field("canvasRectTransform", &HUDTargetBoxes::canvasRectTransform)
        .field("useMeshBoundsCenter", &HUDTargetBoxes::useMeshBoundsCenter)
        .field("UIViewportCoefficients", &HUDTargetBoxes::UIViewportCoefficients)
        .field("targetBoxOffScreenMode", &HUDTargetBoxes::targetBoxOffScreenMode)
        .field("offscreenArrowsViewportSpaceRadius", &HUDTargetBoxes::offscreenArrowsViewportSpaceRadius)
        .field("worldSpaceDistanceFromCamera", &HUDTargetBoxes::worldSpaceDistanceFromCamera)
        .field("useTargetWorldPosition", &HUDTargetBoxes::useTargetWorldPosition)
        .field("defaultColor", &HUDTargetBoxes::defaultColor)
        .field("teamColors", &HUDTargetBoxes::teamColors);
}

}  // namespace Halden::Skirmish::Radar
