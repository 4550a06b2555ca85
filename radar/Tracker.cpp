#include "radar/Tracker.h"

#include <algorithm>

#include "combat/Module.h"
#include "combat/Team.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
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
    trackableTypes = {TrackableType::Ship,      TrackableType::Waypoint,   TrackableType::ExplodingCrate,
                      TrackableType::StaticOrb, TrackableType::DynamicOrb, TrackableType::Turret,
                      TrackableType::Subsystem};
}

void Tracker::onCreate() {
    m_Rigidbody = node()->getComponent<engine::Rigidbody>();
    TrackableSceneManager* manager = TrackableSceneManager::Find();
    if (!manager) {
        engine::log::warn(
            "No TrackableSceneManager component found in scene, please add one to enable this radar to track "
            "targets.");
        return;
    }
    for (const auto& t : manager->Trackables())
        OnTrackableRegistered(t.get());
    manager->onTrackableRegistered.add(this, &Tracker::OnTrackableRegistered);
    manager->onTrackableUnregistered.add(this, &Tracker::OnTrackableUnregistered);
}

void Tracker::OnTrackableRegistered(Trackable*) {
    trackingStatesByID.push_back(TrackingState::NotTracked);
}

void Tracker::OnTrackableUnregistered(Trackable* t) {
    if (!t || t->trackableID < 0 || static_cast<std::size_t>(t->trackableID) >= trackingStatesByID.size())
        return;
    if (trackingStatesByID[static_cast<std::size_t>(t->trackableID)] == TrackingState::NotTracked) return;
    auto it = std::find(targets.begin(), targets.end(), engine::Ref<Trackable>(t));
    if (it == targets.end()) return;
    targets.erase(it);
    OnStoppedTracking(t);
}

bool Tracker::IsTrackable(Trackable* t) {
    if (!t) return false;
    if (!t->ignoreTrackingDistance && glm::distance(node()->position(), t->node()->position()) > range)
        return false;
    if (!contains(trackableTeams, t->team)) return false;
    if (!contains(trackableTypes, t->trackableType)) return false;
    if (rootTransform && t->rootTransform.get() == rootTransform.get()) return false;
    if (lineOfSight && !inLineOfSight(*t)) return false;
    return true;
}

bool Tracker::inLineOfSight(const Trackable& t) {
    engine::Node* origin = lineOfSightRefTransform ? lineOfSightRefTransform.get() : node();
    return lineOfSightClear(origin->position(), t.aimPoint(), range, lineOfSightMask, m_Rigidbody.get(),
                            t.rootTransform.get(), hits_);
}

void Tracker::UpdateTrackedTargetsList() {
    if (TrackableSceneManager* manager = TrackableSceneManager::Find()) manager->GetTrackables(*this);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Trackable* t = targets[i].get();
        if (!t || t->trackableID < 0 || static_cast<std::size_t>(t->trackableID) >= trackingStatesByID.size())
            continue;
        TrackingState& state = trackingStatesByID[static_cast<std::size_t>(t->trackableID)];
        if (state == TrackingState::NotTracked) OnStartedTracking(t);
        state = TrackingState::Tracked;
    }
    TrackableSceneManager* manager = TrackableSceneManager::Find();
    for (std::size_t id = 0; id < trackingStatesByID.size(); ++id) {
        TrackingState& state = trackingStatesByID[id];
        if (state == TrackingState::WasTracked) {
            state = TrackingState::NotTracked;
            OnStoppedTracking(manager ? manager->GetTrackableByID(static_cast<int>(id)) : nullptr);
        } else if (state == TrackingState::Tracked) {
            state = TrackingState::WasTracked;
        }
    }
    onTrackablesListUpdated.invoke();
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
