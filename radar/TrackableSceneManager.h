#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"
#include "radar/BuildingOccupancy.h"
#include "radar/CandidateFilter.h"
#include "radar/LineOfSight.h"
#include "radar/TrackableGrid.h"
#include "radar/TrackableType.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class Team;
}

namespace Halden::Skirmish::Radar {

class Trackable;
class Tracker;

using OnTrackableRegisteredEventHandler = engine::Event<Trackable*>;
using OnTrackableUnregisteredEventHandler = engine::Event<Trackable*>;

/// The scene's register of trackables, kept sorted by registration order and numbered in
/// registration sequence. Trackers ask it every frame which trackables they see.
///
/// Once per frame (and again after the register changes) it takes a snapshot of every
/// trackable: position, aim point, team, type, root and whether it can be tracked at all, with a
/// uniform grid over the positions. A tracker's question walks only the grid cells near its range
/// and rejects on the snapshot first (range, team, type, own vehicle); the tracker's IsTrackable
/// then decides on the live objects for the few that remain. Right after the snapshot the line-of-
/// sight checks due this frame for every tracker that refreshes each frame are gathered and cast
/// in one batch, so each tracker's refresh finds them answered.
class TrackableSceneManager : public engine::Component {
public:
    /// How far a trackable may move after the frame's snapshot and still be found by its old
    /// place (motion within one frame; trackables teleported farther are found by their new place
    /// from the next frame on).
    static constexpr float kGridSlack = 10.0f;

    int nextID = 0;
    OnTrackableRegisteredEventHandler onTrackableRegistered;
    OnTrackableUnregisteredEventHandler onTrackableUnregistered;

    /// The live register of `asking`'s runtime, or the first active one of its scene when none
    /// is enabled yet (components created earlier in the same load find it this way).
    static TrackableSceneManager* Find(const engine::Node& asking);
    /// The manager `asking` (a tracker's or trackable's node) works with. A live scene without one
    /// gets one on a root of its own, with one warning naming the scene: without it every tracker
    /// would search the whole scene for it every frame, and track nothing. Null only when `asking`
    /// is in no live scene.
    static TrackableSceneManager* Require(engine::Node& asking);

    const std::vector<engine::Ref<Trackable>>& Trackables() const { return trackables_; }

    /// Inserts `t` before the first trackable whose registration order is >= its own, numbers
    /// it and raises onTrackableRegistered.
    void Register(Trackable* t);
    void Unregister(Trackable* t);
    Trackable* GetTrackableByID(int id) const;
    /// Refills `tracker.targets` in place, in register order, with the live, active, activated
    /// trackables the tracker's IsTrackable accepts (it is asked only about those that pass the
    /// snapshot's range, team, type and own-vehicle tests).
    void GetTrackables(Tracker& tracker);
    /// A tracker whose line-of-sight checks join the frame's batch.
    void AddTracker(Tracker* tracker);
    /// Line-of-sight rays cast for this register's trackers since it was created (batched and on
    /// the spot; a ray that looks through its own body and goes on counts again).
    std::uint64_t SightRaysCast() const { return sightRaysCast_; }
    void CountSightRays(std::uint64_t rays) { sightRaysCast_ += rays; }
    /// The map of the scene's buildings that settles plainly blocked sight lines without a ray,
    /// brought up to date with the static geometry first; null without a physics service.
    const BuildingOccupancy* Buildings();

    /// Destroys its own object when its runtime has a live register already.
    void onCreate() override;
    /// Joins the live list that runtime()->single<TrackableSceneManager>() reads.
    void onEnable() override;
    void onDisable() override;

    static void describe(engine::Schema<TrackableSceneManager>& s);

private:
    /// What the frame's snapshot holds of one trackable, indexed like trackables_.
    struct Snapshot {
        glm::vec3 position{0.0f};
        glm::vec3 aimPoint{0.0f};
        const Skirmish::Team* team = nullptr;
        const engine::Node* root = nullptr;
        std::uint32_t typeBit = 0;
        int id = -1;
        bool trackable = false;  ///< exists, active and activated
        bool ignoresRange = false;
    };
    struct SightRequest {
        Tracker* tracker;
        int id;
        bool newly;
        double lifetime;  ///< of the tracker's answers this frame
    };

    void refreshSnapshot();
    static CandidateFilter filterOf(const Tracker& tracker, float reach);
    /// The team, type, own-vehicle and state tests (the range is tested by the caller).
    bool passesBesidesRange(const CandidateFilter& f, std::uint32_t i) const;
    /// The tracker's candidates for this snapshot: one bit per trackable, in register order,
    /// found anew unless the tracker's filter is the one they were found with.
    const std::vector<std::uint64_t>& candidatesOf(Tracker& tracker);
    /// Batches the line-of-sight checks the trackers will need this frame.
    void castDueSightChecks();

    engine::LiveEntry<TrackableSceneManager> live_;
    bool duplicate_ = false;
    std::vector<engine::Ref<Trackable>> trackables_;
    std::vector<engine::Ref<Trackable>> byID_;  ///< index = trackable ID
    std::vector<engine::Ref<Tracker>> trackers_;
    std::uint32_t trackersAdded_ = 0;  ///< seeds each joining tracker's sight re-check phases

    // Per-frame state, indexed like trackables_.
    std::vector<Snapshot> snapshot_;
    std::vector<glm::vec3> positions_;
    std::vector<std::uint8_t> inGrid_;
    std::vector<std::uint32_t> alwaysChecked_;  ///< trackables that ignore tracking distance
    TrackableGrid grid_;
    std::uint64_t snapshotFrame_ = ~0ull;
    std::uint64_t snapshotVersion_ = 0;
    bool snapshotDirty_ = true;

    LineOfSightBatch sightBatch_;
    BuildingOccupancy buildings_;
    std::uint64_t sightRaysCast_ = 0;
    std::vector<SightRequest> sightRequests_;
};

}  // namespace Halden::Skirmish::Radar
