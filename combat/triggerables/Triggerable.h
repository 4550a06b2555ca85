#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

using OnStartTriggeringEventHandler = engine::Event<>;
using OnStopTriggeringEventHandler = engine::Event<>;
using OnTriggerOnceEventHandler = engine::Event<>;
using OnSetTriggerLevelEventHandler = engine::Event<float>;

/// The fire interface of a module: each operation raises its event, which the module's template
/// connects to its repeater or beam.
class Triggerable : public engine::Component {
public:
    /// When true the vehicle's triggerables manager leaves it alone.
    bool managedLocally = false;
    /// Trigger index it gets in every trigger group when registered.
    int defaultTrigger = 0;
    /// Position wanted in the manager's list.
    int orderingIndex = 0;
    OnStartTriggeringEventHandler onStartTriggering;
    OnStopTriggeringEventHandler onStopTriggering;
    OnTriggerOnceEventHandler onTriggerOnce;
    OnSetTriggerLevelEventHandler onSetTriggerLevel;

    bool ManagedLocally() const { return managedLocally; }
    int DefaultTrigger() const { return defaultTrigger; }
    int OrderingIndex() const { return orderingIndex; }

    virtual void StartTriggering() { onStartTriggering.invoke(); }
    virtual void StopTriggering() { onStopTriggering.invoke(); }
    virtual void TriggerOnce() { onTriggerOnce.invoke(); }
    virtual void SetTriggerLevel(float level) { onSetTriggerLevel.invoke(level); }

    static void describe(engine::Schema<Triggerable>& s);
};

}  // namespace Halden::Skirmish
