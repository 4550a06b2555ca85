#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "combat/projectiles/IAgeable.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
struct RaycastHit;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

enum class DetonationState { Reset = 0, Detonating = 1, Detonated = 2 };

using DetonationEventHandler = engine::Event<>;

/// Impact effects in two stages: the detonating stage's effects appear at once, the detonated
/// stage's after `detonatingDuration` seconds of game time. Stages run on game time, so pausing
/// holds them; switching the object off drops a pending stage.
class Detonator : public engine::Component, public IAgeable {
public:
    DetonationState detonationState = DetonationState::Reset;
    glm::vec3 detonationPosition{0.0f};
    glm::quat detonationRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool usePoolManager = false;
    std::vector<engine::TemplateRef> detonatingStateSpawnObjects;
    float detonatingDuration = 0.0f;
    std::vector<engine::TemplateRef> detonatedStateSpawnObjects;
    bool detonateAfterLifetime = false;
    float lifeTime = 1.0f;
    float lifeTimeStartTime = 0.0f;
    DetonationEventHandler onDetonating;
    DetonationEventHandler onDetonated;
    DetonationEventHandler onReset;
    /// Mission objects the mission actions switch on.
    engine::Ref<engine::Node> star_two, enemy_one, enemy_two, star_three, star_five;

    DetonationState GetDetonationState() const { return detonationState; }

    /// Falls back to new copies, with a warning, when pooling is asked for but there is no pool manager.
    void onStart() override;
    /// After `delay` seconds, detonates if still reset.
    virtual void BeginDelayedDetonation(float delay);
    /// At the object's own position, facing its up direction.
    virtual void Detonate();
    /// At the hit point, facing the surface normal (content binds it as "DetonateAtHit").
    virtual void Detonate(const engine::RaycastHit& hit);
    virtual void Detonate(const glm::vec3& position, const glm::vec3& forward);
    virtual void ResetDetonator();
    void onDisable() override;
    void onEnable() override;
    /// Advances the pending stages and the lifetime.
    void update() override;
    /// Counts its lifetime from `seconds` earlier.
    void Age(float seconds) override { lifeTimeStartTime -= seconds; }

    static void describe(engine::Schema<Detonator>& s);

protected:
    void SetDetonationState(DetonationState state);

private:
    void spawn(const std::vector<engine::TemplateRef>& templates);
    void beginSequence();

    bool stagePending_ = false;  ///< the detonated stage is due at stageDueTime_
    double stageDueTime_ = 0.0;
    std::uint64_t stageEarliestFrame_ = 0;
    bool delayPending_ = false;  ///< a delayed detonation is due at delayDueTime_
    double delayDueTime_ = 0.0;
};

}  // namespace Halden::Skirmish
