#pragma once

#include <cstdint>
#include <vector>

#include "combat/ModuleManager.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/physics/scene/RaycastHit.h"
#include "radar/CandidateFilter.h"
#include "radar/LineOfSight.h"
#include "radar/SightCache.h"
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
class TrackableSceneManager;

using OnTrackerStartedTrackingEventHandler = engine::Event<Trackable*>;
using OnTrackerStoppedTrackingEventHandler = engine::Event<Trackable*>;
using OnTrackerTrackablesUpdatedEventHandler = engine::Event<>;

/// A vehicle's radar: every frame it asks the scene manager for the trackables within range,
/// of its teams and types, not part of its own vehicle and (optionally) in line of sight, keeps
/// them in `targets` in register order, and reports targets coming into and leaving tracking.
/// It hands itself to the tracker target selectors of modules mounted on its vehicle.
///
/// Line of sight is remembered per candidate rather than cast every frame. The rule: a trackable
/// that passes the range, team, type and own-vehicle tests (a candidate) and was not a candidate
/// at the previous refresh is checked at once. After that its answer is kept, and the pair is
/// checked again at the first refresh at or after its due time: for the first re-check a fraction
/// of the answers' lifetime fixed per pair, then one lifetime after the previous due time. The
/// lifetime is SightCache::kRefreshInterval (0.25 s of game time), or, for a tracker with more
/// candidates than it can check in that time at SightCache::kChecksPerSecond, the time it takes
/// to check each once (a crowd of 100 robots on two teams: 50 candidates, 0.83 s). So a target that goes
/// behind a building is lost, and one that comes out is found again, within one lifetime (at the first
/// refresh after it), and the pairs' checks spread evenly over the frames. The checks due in a frame for
/// trackers that refresh every frame are cast together by the scene manager; any other check is cast on the
/// spot.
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

    /// The frame of the last refresh before `frame` (0 when there was none).
    std::uint64_t refreshBefore(std::uint64_t frame) const {
        return lastRefreshFrame_ < frame ? lastRefreshFrame_ : previousRefreshFrame_;
    }
    SightCache& sightCache() { return sight_; }
    const SightCache& sightCache() const { return sight_; }
    /// How long this tracker's line-of-sight answers stand, from its candidates at the last search.
    double sightLifetime() const { return SightCache::lifetime(candidateCount_); }
    /// The line-of-sight question from this tracker to a target aimed at `aimPoint`.
    SightQuery sightQueryTo(const glm::vec3& aimPoint, const engine::Node* targetRoot) const;

private:
    /// The remembered answer for `t`, checked first when the rule above says so.
    bool inLineOfSight(const Trackable& t);
    /// Clears the state of IDs no longer tracked (raising their stop events) and ages the others.
    void settleTrackingStates(TrackableSceneManager* manager);

    friend class TrackableSceneManager;
    // The candidates the scene manager found for this tracker, with the snapshot and filter used.
    std::vector<std::uint64_t> candidates_;
    std::uint64_t candidatesVersion_ = 0;
    std::size_t candidateCount_ = 0;
    CandidateFilter candidatesFilter_;

    SightCache sight_;
    std::uint64_t lastRefreshFrame_ = 0;
    std::uint64_t previousRefreshFrame_ = 0;
    /// One bit per trackable ID whose state is not NotTracked, so a refresh visits only those.
    std::vector<std::uint64_t> trackedIDs_;
    std::vector<engine::RaycastHit> hits_;
};

}  // namespace Halden::Skirmish::Radar
