#pragma once
// The scene's report of hits and kills between vehicles, for whatever shows them to the player
// (hit and kill markers, the screen-edge flash towards a shooter). Listeners register while they
// are enabled; reports go to every listener, in the order they registered. The list has a fixed
// capacity, so reporting never allocates.

#include <glm/glm.hpp>

namespace engine {
class Node;
}  // namespace engine

namespace Halden::Skirmish {

class ICombatFeedbackListener {
public:
    virtual ~ICombatFeedbackListener() = default;
    /// `victim` was damaged at `point` by what `source` is the root of (may be null).
    virtual void OnVehicleHit(engine::Node* victim, engine::Node* source, glm::vec3 point) = 0;
    /// `victim` was destroyed; `source` dealt the last damage (may be null).
    virtual void OnVehicleKilled(engine::Node* victim, engine::Node* source) = 0;
};

namespace CombatFeedback {
/// At most this many listeners at once (a HUD has a few); more are refused with a warning.
inline constexpr int kMaxListeners = 16;

void AddListener(ICombatFeedbackListener& listener);
void RemoveListener(ICombatFeedbackListener& listener);
void ReportHit(engine::Node* victim, engine::Node* source, glm::vec3 point);
void ReportKill(engine::Node* victim, engine::Node* source);
}  // namespace CombatFeedback

}  // namespace Halden::Skirmish
