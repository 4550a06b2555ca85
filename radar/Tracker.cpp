/*
 * Turns the scene manager's register of trackables into start and stop events. onCreate makes one
 * state slot per registered trackable and then follows the register, so trackingStatesByID, sight_
 * and trackedIDs_ grow in step and are indexed by trackable ID. A refresh has the manager refill
 * targets, marks what is found there as Tracked and then ages the marks, so an ID absent from the
 * next refresh drops out with a stop event. IsTrackable decides who qualifies, and its sight
 * answers are cached in sight_.
 */
#include "radar/Tracker.h"

#include <algorithm>
#include <bit>

#include "combat/Module.h"
#include "combat/Team.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Rigidbody.h"
#include "radar/LineOfSight.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"
#include "radar/TrackerTargetSelector.h"

namespace Halden::Skirmish::Radar {
namespace {

engine::Node* topOf(engine::Node* n) {
    while (n && n->parent())
        n = n->parent();
    return n;
}

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void setTrackerOfSelectors(Module* module, Tracker* tracker) {
    if (!module) return;
    std::vector<TrackerTargetSelector*> selectors;
    module->node()->getComponentsInChildren(selectors, true);
    for (TrackerTargetSelector* s : selectors)
        s->SetTracker(tracker);
}

}  // namespace

void Tracker::reset() {
    referenceTransform = node();
    lineOfSightRefTransform = node();
    rootTransform = topOf(node());
    // Police and Helicopter are not in this default, so a tracker meant to see them must have them
    // listed.
    trackableTypes = {TrackableType::Ship,      TrackableType::Waypoint,   TrackableType::ExplodingCrate,
                      TrackableType::StaticOrb, TrackableType::DynamicOrb, TrackableType::Turret,
                      TrackableType::Subsystem};
}

void Tracker::onCreate() {
    m_Rigidbody = node()->getComponent<engine::Rigidbody>();
    TrackableSceneManager* manager = TrackableSceneManager::Require(*node());
    if (!manager) return;
    // Trackables registered before this tracker get their slots here, and the subscription below
    // covers later ones. Without this loop the state list would be shorter than the IDs already in
    // use.
    for (const auto& t : manager->Trackables())
        OnTrackableRegistered(t.get());
    manager->onTrackableRegistered.add(this, &Tracker::OnTrackableRegistered);
    manager->onTrackableUnregistered.add(this, &Tracker::OnTrackableUnregistered);
    manager->AddTracker(this);
}

void Tracker::OnTrackableRegistered(Trackable*) {
    // The argument is unused: one slot is added per registration, which fits the IDs only while
    // they run 0, 1, 2 and so on. The bit words round up, so 64 slots need one word and 65 need
    // two.
    trackingStatesByID.push_back(TrackingState::NotTracked);
    sight_.grow();
    trackedIDs_.resize((trackingStatesByID.size() + 63) / 64, 0);
}

// Drops a tracked trackable from targets at once instead of at the next refresh, so the stop event
// can carry the trackable itself.
void Tracker::OnTrackableUnregistered(Trackable* t) {
    if (!t || t->trackableID < 0 || static_cast<std::size_t>(t->trackableID) >= trackingStatesByID.size())
        return;
    if (trackingStatesByID[static_cast<std::size_t>(t->trackableID)] == TrackingState::NotTracked) return;
    auto it = std::find(targets.begin(), targets.end(), engine::Ref<Trackable>(t));
    if (it == targets.end()) return;
    targets.erase(it);
    OnStoppedTracking(t);
}

// Cheap tests come first and the sight check last. A distance equal to range still passes, and an
// empty team or type list rejects everything.
bool Tracker::IsTrackable(Trackable* t) {
    if (!t) return false;
    if (!t->ignoreTrackingDistance && glm::distance(node()->position(), t->node()->position()) > range)
        return false;
    if (!contains(trackableTeams, t->team)) return false;
    if (!contains(trackableTypes, t->trackableType)) return false;
    // Same object exactly when the handles match; only then is it worth asking whether it lives.
    if (!rootTransform.id().isNull() && t->rootTransform.id() == rootTransform.id() && rootTransform)
        return false;
    if (lineOfSight && !inLineOfSight(*t)) return false;
    return true;
}

SightQuery Tracker::sightQueryTo(const glm::vec3& aimPoint, const engine::Node* targetRoot) const {
    const engine::Node* origin = lineOfSightRefTransform ? lineOfSightRefTransform.get() : node();
    return {origin->position(), aimPoint, range, lineOfSightMask, m_Rigidbody.get(), targetRoot};
}

bool Tracker::inLineOfSight(const Trackable& t) {
    const int id = t.trackableID;
    // An ID without a cache slot is answered by a fresh check, and nothing is remembered for it.
    if (id < 0 || static_cast<std::size_t>(id) >= sight_.size())
        return lineOfSightClear(sightQueryTo(t.aimPoint(), t.rootTransform.get()), hits_);
    const std::uint64_t frame = engine::Time::frameCount();
    const double now = engine::Time::time();
    const std::uint64_t previous = refreshBefore(frame);
    SightCache::Entry& e = sight_[static_cast<std::size_t>(id)];
    // Both questions need the entry as the last refresh left it, so they are asked before
    // seenFrame is overwritten.
    const bool newly = SightCache::newlySeen(e, frame, previous);
    const bool check = SightCache::needsCheck(e, frame, previous, now);
    e.seenFrame = frame;
    if (check) {
        TrackableSceneManager* manager = TrackableSceneManager::Find(*node());
        const BuildingOccupancy* buildings = manager ? manager->Buildings() : nullptr;
        const SightQuery query = sightQueryTo(t.aimPoint(), t.rootTransform.get());
        // A building in the way settles the answer without a ray, and such checks stay out of the
        // ray count below.
        const bool blocked = buildings && sightThroughBuilding(query, *buildings);
        const bool visible = !blocked && lineOfSightClear(query, hits_);
        sight_.record(static_cast<std::size_t>(id), visible, frame, now, newly, sightLifetime());
        if (manager && !blocked) manager->CountSightRays(1);
    }
    return e.visible;
}

void Tracker::UpdateTrackedTargetsList() {
    const std::uint64_t frame = engine::Time::frameCount();
    // A second refresh in the same frame must not shift the pair, or the previous frame would
    // equal the current one. With refreshes in frames 10 and 11, refreshBefore(11) gives 10
    // however often frame 11 refreshes.
    if (frame != lastRefreshFrame_) {
        previousRefreshFrame_ = lastRefreshFrame_;
        lastRefreshFrame_ = frame;
    }
    TrackableSceneManager* manager = TrackableSceneManager::Require(*node());
    if (manager) manager->GetTrackables(*this);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Trackable* t = targets[i].get();
        if (!t || t->trackableID < 0 || static_cast<std::size_t>(t->trackableID) >= trackingStatesByID.size())
            continue;
        const auto id = static_cast<std::size_t>(t->trackableID);
        TrackingState& state = trackingStatesByID[id];
        if (state == TrackingState::NotTracked) {
            trackedIDs_[id / 64] |= 1ull << (id % 64);
            OnStartedTracking(t);
        }
        // Indexed again instead of going through `state`, since a start handler may register
        // trackables and make the vector reallocate.
        trackingStatesByID[id] = TrackingState::Tracked;
    }
    settleTrackingStates(manager);
    onTrackablesListUpdated.invoke();
}

void Tracker::settleTrackingStates(TrackableSceneManager* manager) {
    // IDs in increasing order, as a walk over every state would visit them. Handlers may
    // register trackables (the lists grow), so sizes are read afresh.
    for (std::size_t w = 0; w < trackedIDs_.size(); ++w) {
        // `word` is a copy, so clearing bits in trackedIDs_ does not disturb the walk, and word &=
        // word - 1 drops the lowest set bit. Bit 6 of word 1 is ID 70.
        for (std::uint64_t word = trackedIDs_[w]; word != 0; word &= word - 1) {
            const std::size_t id = w * 64 + static_cast<std::size_t>(std::countr_zero(word));
            TrackingState& state = trackingStatesByID[id];
            // A target first found at refresh 1 goes from NotTracked to Tracked and is aged to
            // WasTracked here. Found again at refresh 2, it is set back to Tracked and aged again;
            // absent, it is still WasTracked and stops now.
            if (state == TrackingState::WasTracked) {
                state = TrackingState::NotTracked;
                trackedIDs_[w] &= ~(1ull << (id % 64));
                OnStoppedTracking(manager ? manager->GetTrackableByID(static_cast<int>(id)) : nullptr);
            } else if (state == TrackingState::Tracked) {
                state = TrackingState::WasTracked;
            }
        }
    }
}

void Tracker::update() {
    if (updateTargetsEveryFrame) UpdateTrackedTargetsList();
}

void Tracker::OnModuleMounted(Module* module) {
    ModuleManager::OnModuleMounted(module);
    if (assignToModuleTargetSelectors) setTrackerOfSelectors(module, this);
}

void Tracker::OnModuleUnmounted(Module* module) {
    ModuleManager::OnModuleUnmounted(module);
    if (assignToModuleTargetSelectors) setTrackerOfSelectors(module, nullptr);
}

void Tracker::describe(engine::Schema<Tracker>& s) {
    s.base<ModuleManager>()
        .field("assignToModuleTargetSelectors", &Tracker::assignToModuleTargetSelectors)
        .field("referenceTransform", &Tracker::referenceTransform)
        .field("range", &Tracker::range)
        .field("trackableTeams", &Tracker::trackableTeams)
        .field("trackableTypes", &Tracker::trackableTypes)
        .field("updateTargetsEveryFrame", &Tracker::updateTargetsEveryFrame)
        .field("rootTransform", &Tracker::rootTransform)
        .field("lineOfSight", &Tracker::lineOfSight)
        .field("lineOfSightMask", &Tracker::lineOfSightMask)
        .field("lineOfSightRefTransform", &Tracker::lineOfSightRefTransform)
        .event("onStartedTracking", &Tracker::onStartedTracking)
        .event("onStoppedTracking", &Tracker::onStoppedTracking)
        .event("onTrackablesListUpdated", &Tracker::onTrackablesListUpdated)
        .operation("UpdateTrackedTargetsList", &Tracker::UpdateTrackedTargetsList);
}

}  // namespace Halden::Skirmish::Radar
