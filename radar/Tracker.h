#pragma once

#include <vector>

#include "combat/ModuleManager.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/physics/scene/RaycastHit.h"
#include "radar/TrackableType.h"

namespace engine {
class Node;
class Rigidbody;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class Team;
}

namespace Halden::Skirmish::Radar {

class Trackable;

using OnTrackerStartedTrackingEventHandler = engine::Event<Trackable*>;
using OnTrackerStoppedTrackingEventHandler = engine::Event<Trackable*>;
using OnTrackerTrackablesUpdatedEventHandler = engine::Event<>;

/// A vehicle's radar: every frame it asks the scene manager for the trackables within range,
/// of its teams and types, not part of its own vehicle and (optionally) in line of sight, keeps
/// them in `targets` in register order, and reports targets coming into and leaving tracking.
/// It hands itself to the tracker target selectors of modules mounted on its vehicle.
class Tracker : public ModuleManager {
public:
    enum class TrackingState : int { Tracked = 0, WasTracked = 1, NotTracked = 2 };

    bool assignToModuleTargetSelectors = true;
    engine::Ref<engine::Node> referenceTransform;
    float range = 5000.0f;
    std::vector<Skirmish::Team*> trackableTeams;
    std::vector<Radar::TrackableType> trackableTypes;
    bool updateTargetsEveryFrame = true;
    engine::Ref<engine::Node> rootTransform;
    /// Refilled in place at every refresh; selectors share this very list.
    std::vector<engine::Ref<Trackable>> targets;
    std::vector<TrackingState> trackingStatesByID;
    bool lineOfSight = false;
    engine::physics::LayerMask lineOfSightMask = engine::physics::kDefaultQueryMask;
    engine::Ref<engine::Node> lineOfSightRefTransform;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    OnTrackerStartedTrackingEventHandler onStartedTracking;
    OnTrackerStoppedTrackingEventHandler onStoppedTracking;
    OnTrackerTrackablesUpdatedEventHandler onTrackablesListUpdated;

    std::vector<engine::Ref<Trackable>>& Targets() { return targets; }
    float Range() const { return range; }
    engine::Node* ReferenceTransform() const { return referenceTransform.get(); }
    engine::Node* RootTransform() const { return rootTransform.get(); }
    void SetRootTransform(engine::Node* root) { rootTransform = root; }
    engine::Node* LineOfSightRefTransform() const { return lineOfSightRefTransform.get(); }
    void SetLineOfSightRefTransform(engine::Node* n) { lineOfSightRefTransform = n; }

    /// Hands itself to every TrackerTargetSelector of the module (after the base handling).
    void OnModuleMounted(Module* module) override;
    /// Takes itself back from the module's tracker target selectors.
    void OnModuleUnmounted(Module* module) override;
    /// Reference, line-of-sight origin := own object; root := the object's root; every type.
    void reset() override;
    virtual void OnTrackableRegistered(Trackable* t);
    virtual void OnTrackableUnregistered(Trackable* t);
    /// Range (unless `t` ignores it), team, type, not its own vehicle, then line of sight.
    virtual bool IsTrackable(Trackable* t);
    virtual void UpdateTrackedTargetsList();
    virtual void OnStartedTracking(Trackable* t) { onStartedTracking.invoke(t); }
    virtual void OnStoppedTracking(Trackable* t) { onStoppedTracking.invoke(t); }
    /// Finds its body, then follows the scene manager's register (warns when there is none).
    void onCreate() override;
    void update() override;

    static void describe(engine::Schema<Tracker>& s);

private:
    /// The single place the line-of-sight query is made.
    bool inLineOfSight(const Trackable& t);

    std::vector<engine::RaycastHit> hits_;
};

}  // namespace Halden::Skirmish::Radar
