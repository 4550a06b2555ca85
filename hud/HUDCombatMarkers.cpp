/*
 * Turns hit and kill events into fading screen markers by way of countdown timers. While enabled,
 * the component listens to CombatFeedback; an event that concerns the own vehicle refills a timer,
 * update runs the timers down by the frame time, and show turns what is left into opacity. The
 * event handlers leave the graphics to show, so the timers alone decide what is visible.
 */
#include "hud/HUDCombatMarkers.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Graphic.h"

namespace Halden::Skirmish {
namespace {

void setOpacity(engine::ui::Graphic* g, float level) {
    if (g) g->color.a = std::clamp(level, 0.0f, 1.0f);
}

void setOpacity(const std::vector<engine::Ref<engine::ui::Graphic>>& parts, float level) {
    for (const auto& g : parts)
        setOpacity(g.get(), level);
}

float countDown(float left) {
    return std::max(0.0f, left - engine::Time::deltaTime());
}

}  // namespace

// The timers keep their values while disabled, so show brings the graphics back in step at once;
// on the first enabling they are zero and the markers start invisible.
void HUDCombatMarkers::onEnable() {
    CombatFeedback::AddListener(*this);
    show();
}

void HUDCombatMarkers::onDisable() {
    CombatFeedback::RemoveListener(*this);
}

engine::Node* HUDCombatMarkers::ownVehicle() {
    return vehicle ? vehicle.get() : node()->topmost();
}

// Compares the offset's parts along the view's right and forward axes and ignores its up axis. A
// source 10 to the right and 4 behind gives Right; 4 to the right and 10 behind gives Back. Equal
// parts count as Front or Back.
HUDCombatMarkers::Edge HUDCombatMarkers::EdgeTowards(const engine::Node& view, glm::vec3 from) {
    const glm::vec3 to = from - view.position();
    const float ahead = glm::dot(to, view.forward());
    const float right = glm::dot(to, view.right());
    if (std::abs(right) > std::abs(ahead)) return right > 0.0f ? Right : Left;
    return ahead >= 0.0f ? Front : Back;
}

void HUDCombatMarkers::OnVehicleHit(engine::Node* victim, engine::Node* source, glm::vec3) {
    engine::Node* own = ownVehicle();
    if (!own || !victim) return;
    // A hit on oneself matches neither branch, and one without a source flashes no edge, as there
    // is no direction to show.
    if (source == own && victim != own) {
        // Automatic fire lands many times a second: one tick per half marker, not per shot.
        if (hitSound && hitLeft_ < hitMarkerTime * 0.5f) hitSound->Play();
        hitLeft_ = hitMarkerTime;
    } else if (victim == own && source && source != own) {
        const engine::render::Camera* camera = engine::render::Camera::main();
        const engine::Node& view = viewTransform ? *viewTransform.get() : camera ? *camera->node() : *own;
        edgeLeft_[EdgeTowards(view, source->position())] = damageEdgeTime;
    }
    show();
}

void HUDCombatMarkers::OnVehicleKilled(engine::Node* victim, engine::Node* source) {
    engine::Node* own = ownVehicle();
    if (!own || source != own || victim == own) return;
    killLeft_ = killMarkerTime;
    ++killsShown_;
    if (killSound) killSound->Play();
    show();
}

void HUDCombatMarkers::update() {
    // Tested before the countdown, so the frame in which the last timer runs out still reaches
    // show and writes opacity zero.
    if (hitLeft_ <= 0.0f && killLeft_ <= 0.0f &&
        std::all_of(edgeLeft_.begin(), edgeLeft_.end(), [](float t) { return t <= 0.0f; }))
        return;
    hitLeft_ = countDown(hitLeft_);
    killLeft_ = countDown(killLeft_);
    for (float& t : edgeLeft_)
        t = countDown(t);
    show();
}

// With killMarkerTime at 1.2 the tripled level is clamped to full for 0.8 seconds, then falls to
// zero over the last 0.4.
void HUDCombatMarkers::show() {
    setOpacity(hitMarker, HitMarkerLevel());
    // The kill marker holds, then fades over its last third.
    setOpacity(killMarker, KillMarkerLevel() * 3.0f);
    // An Edge value indexes both arrays, so damageEdges must keep the enum's order.
    const std::size_t edges = std::min(damageEdges.size(), edgeLeft_.size());
    for (std::size_t e = 0; e < edges; ++e)
        setOpacity(damageEdges[e].get(), EdgeLevel(static_cast<Edge>(e)) * 0.8f);
}

void HUDCombatMarkers::describe(engine::Schema<HUDCombatMarkers>& s) {
    s.field("vehicle", &HUDCombatMarkers::vehicle)
        .field("viewTransform", &HUDCombatMarkers::viewTransform)
        .field("hitMarker", &HUDCombatMarkers::hitMarker)
        .field("killMarker", &HUDCombatMarkers::killMarker)
        .field("damageEdges", &HUDCombatMarkers::damageEdges)
        .field("hitSound", &HUDCombatMarkers::hitSound)
        .field("killSound", &HUDCombatMarkers::killSound)
        .field("hitMarkerTime", &HUDCombatMarkers::hitMarkerTime)
        .field("killMarkerTime", &HUDCombatMarkers::killMarkerTime)
        .field("damageEdgeTime", &HUDCombatMarkers::damageEdgeTime);
}

}  // namespace Halden::Skirmish
