#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class DamageReceiver;
class DamageReceiverScanner;
namespace Radar {
class Trackable;
}

enum class TargetProximityTriggerMode { OnTargetInRange = 0, OnDistanceIncrease = 1 };

using OnTargetProximityTriggerTriggeredEventHandler = engine::Event<>;

/// A missile's proximity fuse: fires once per flight when a receiver of its target is inside
/// its sensing sphere and, in the default mode, the missile starts moving away from it.
class TargetProximityTrigger : public engine::Component {
public:
    engine::Ref<Radar::Trackable> target;
    engine::Ref<DamageReceiverScanner> scanner;
    TargetProximityTriggerMode triggerMode = TargetProximityTriggerMode::OnDistanceIncrease;
    bool targetInsideTrigger = false;
    std::string targetTrackableVelocityKey = "Velocity";
    engine::Ref<engine::Rigidbody> m_rigidbody;
    OnTargetProximityTriggerTriggeredEventHandler onTriggered;
    bool triggered = false;

    /// m_rigidbody := the body on the same object.
    void reset() override;
    /// Remembers the target it was placed with.
    void onCreate() override;
    /// Listens to the scanner.
    void onStart() override;
    /// A new flight: not fired, nothing sensed, and the target it was placed with (none on a
    /// template), not the last flight's.
    void onEnable() override;
    void onDestroy() override;
    virtual void SetTarget(Radar::Trackable* newTarget);
    virtual void OnDamageReceiverDetected(DamageReceiver* receiver);
    virtual void OnDamageReceiverUndetected(DamageReceiver* receiver);
    virtual bool CheckTrigger();
    /// Closest distance from the sphere's centre to the target's receivers in it, both moved
    /// `timeProjection` seconds ahead at their velocities; the sphere's radius when none is closer.
    virtual float GetClosestDistanceToTarget(float timeProjection);
    void update() override;

    static void describe(engine::Schema<TargetProximityTrigger>& s);

private:
    bool belongsToTarget(const DamageReceiver* receiver) const;

    engine::Ref<Radar::Trackable> placedTarget_;
};

}  // namespace Halden::Skirmish
