#include "radar/TrackableSceneManager.h"

#include <algorithm>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "radar/Trackable.h"
#include "radar/Tracker.h"

namespace Halden::Skirmish::Radar {

TrackableSceneManager* TrackableSceneManager::Find() {
    if (instance_) return instance_;
    engine::Runtime* rt = engine::Runtime::current();
    return rt ? rt->findFirst<TrackableSceneManager>() : nullptr;
}

void TrackableSceneManager::onCreate() {
    if (instance_ && instance_ != this) {
        node()->destroy();
        return;
    }
    instance_ = this;
}

void TrackableSceneManager::onDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void TrackableSceneManager::Register(Trackable* t) {
    if (!t) return;
    auto at = std::find_if(trackables_.begin(), trackables_.end(), [t](const engine::Ref<Trackable>& r) {
        const Trackable* other = r.get();
        return other && other->registrationOrder >= t->registrationOrder;
    });
    trackables_.insert(at, engine::Ref<Trackable>(t));
    t->SetTrackableID(nextID++);
    byID_.emplace_back(t);
    gridDirty_ = true;
    onTrackableRegistered.invoke(t);
}

void TrackableSceneManager::Unregister(Trackable* t) {
    auto it = std::find(trackables_.begin(), trackables_.end(), engine::Ref<Trackable>(t));
    if (it == trackables_.end()) return;
    trackables_.erase(it);
    gridDirty_ = true;
    onTrackableUnregistered.invoke(t);
}

Trackable* TrackableSceneManager::GetTrackableByID(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= byID_.size()) return nullptr;
    Trackable* t = byID_[static_cast<std::size_t>(id)].get();
    // An unregistered trackable keeps its number but is no longer in the register.
    if (t && std::find(trackables_.begin(), trackables_.end(), byID_[static_cast<std::size_t>(id)]) ==
                 trackables_.end())
        return nullptr;
    return t;
}

void TrackableSceneManager::refreshGrid() {
    const std::uint64_t frame = engine::Time::frameCount();
    if (!gridDirty_ && frame == gridFrame_) return;
    gridDirty_ = false;
    gridFrame_ = frame;
    const std::size_t n = trackables_.size();
    positions_.resize(n);
    inGrid_.resize(n);
    seenStamp_.resize(n, 0);
    alwaysChecked_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Trackable* t = trackables_[i].get();
        inGrid_[i] = 0;
        if (!t) continue;
        if (t->ignoreTrackingDistance) {
            alwaysChecked_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        positions_[i] = t->node()->position();
        inGrid_[i] = 1;
    }
    grid_.build(positions_, inGrid_);
}

void TrackableSceneManager::GetTrackables(Tracker& tracker) {
    refreshGrid();
    if (++stamp_ == 0) {  // wrapped: old marks could read as current
        std::fill(seenStamp_.begin(), seenStamp_.end(), 0u);
        stamp_ = 1;
    }
    for (std::uint32_t i : alwaysChecked_)
        seenStamp_[i] = stamp_;
    grid_.forEachNear(tracker.node()->position(), tracker.range + kGridSlack,
                      [this](std::uint32_t i) { seenStamp_[i] = stamp_; });

    std::vector<engine::Ref<Trackable>>& targets = tracker.targets;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < trackables_.size(); ++i) {
        if (seenStamp_[i] != stamp_) continue;
        Trackable* t = trackables_[i].get();
        if (!t || !t->node()->activeSelf() || !t->node()->activeInHierarchy() || !t->activated) continue;
        if (!tracker.IsTrackable(t)) continue;
        if (kept < targets.size()) {
            targets[kept] = t;
        } else {
            targets.emplace_back(t);
        }
        ++kept;
    }
    targets.resize(kept);
}

void TrackableSceneManager::describe(engine::Schema<TrackableSceneManager>& s) {
    s.field("nextID", &TrackableSceneManager::nextID)
        .event("onTrackableRegistered", &TrackableSceneManager::onTrackableRegistered)
        .event("onTrackableUnregistered", &TrackableSceneManager::onTrackableUnregistered);
}

}  // namespace Halden::Skirmish::Radar
