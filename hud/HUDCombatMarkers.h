#pragma once

#include <array>
#include <vector>

#include "combat/effects/CombatFeedback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
namespace ui {
class Graphic;
}
namespace audio {
class AudioSource;
}
}  // namespace engine

namespace Halden::Skirmish {

/// The combat HUD's answers to the fight: a hit marker round the crosshair whenever the own
/// vehicle's fire lands, a kill marker when it destroys one, and a flash on the screen edge
/// towards whoever hits the own vehicle. Markers fade out; their graphics keep their colour and
/// only their opacity changes.
class HUDCombatMarkers : public engine::Component, public ICombatFeedbackListener {
public:
    enum Edge { Front, Right, Back, Left };

    /// The own vehicle's root; empty: the topmost ancestor.
    engine::Ref<engine::Node> vehicle;
    /// Where "towards the shooter" is measured from; empty: the main camera, else the vehicle.
    engine::Ref<engine::Node> viewTransform;
    /// The graphics of each marker (a marker may be drawn in several pieces).
    std::vector<engine::Ref<engine::ui::Graphic>> hitMarker;
    std::vector<engine::Ref<engine::ui::Graphic>> killMarker;
    /// Edge flashes in the order top (ahead), right, bottom (behind), left; missing ones are skipped.
    std::vector<engine::Ref<engine::ui::Graphic>> damageEdges;
    /// Played when a hit marker shows (at most once per half marker time) and when a kill does.
    engine::Ref<engine::audio::AudioSource> hitSound;
    engine::Ref<engine::audio::AudioSource> killSound;
    float hitMarkerTime = 0.18f;
    float killMarkerTime = 1.2f;
    float damageEdgeTime = 0.6f;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void OnVehicleHit(engine::Node* victim, engine::Node* source, glm::vec3 point) override;
    void OnVehicleKilled(engine::Node* victim, engine::Node* source) override;

    int KillsShown() const { return killsShown_; }
    float HitMarkerLevel() const { return hitLeft_ / hitMarkerTime; }
    float KillMarkerLevel() const { return killLeft_ / killMarkerTime; }
    float EdgeLevel(Edge e) const { return edgeLeft_[e] / damageEdgeTime; }
    /// The edge of the screen that faces `from`, seen from `view`.
    static Edge EdgeTowards(const engine::Node& view, glm::vec3 from);

    static void describe(engine::Schema<HUDCombatMarkers>& s);

private:
    engine::Node* ownVehicle();
    void show();

    float hitLeft_ = 0.0f;
    float killLeft_ = 0.0f;
    std::array<float, 4> edgeLeft_{};
    int killsShown_ = 0;
};

}  // namespace Halden::Skirmish
