/*
 * Holds the scene's trackables in a sorted register and works out which of them a tracker can
 * track now. The first request of a frame rebuilds the snapshot and grid, then casts the due sight
 * checks of the joined trackers together. Each tracker caches its candidates as a bitset tied to
 * the snapshot version and its filter, and the final pass over those bits tests the live objects.
 * Snapshot entries, grid entries and bits share the register's indexes, so inserting or erasing a
 * trackable must mark the snapshot dirty.
 */
#include "radar/TrackableSceneManager.h"

#include <algorithm>
#include <bit>

#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PhysicsService.h"
#include "radar/Trackable.h"
#include "radar/Tracker.h"

namespace Halden::Skirmish::Radar {

TrackableSceneManager* TrackableSceneManager::Find(const engine::Node& asking) {
    engine::Runtime* rt = asking.runtime();
    if (!rt) return nullptr;
    if (auto* live = rt->singleIfAny<TrackableSceneManager>()) return live;
    return rt->findFirst<TrackableSceneManager>();
}

TrackableSceneManager* TrackableSceneManager::Require(engine::Node& asking) {
    engine::Runtime* rt = asking.runtime();
    if (!rt) return nullptr;
    if (auto* live = rt->singleIfAny<TrackableSceneManager>()) return live;
    // One not enabled yet, on a node the scene has not reached in its load.
    if (auto* found = rt->findFirst<TrackableSceneManager>(true)) return found;
    engine::Scene* scene = asking.scene();
    if (!scene || !scene->live()) return nullptr;
    engine::log::warn(
        "Scene '{}' has no TrackableSceneManager: one was created for its radars and targets (add one to "
        "the scene to say where it lives)",
        scene->name());
    return scene->createRoot("TrackableSceneManager")->addComponent<TrackableSceneManager>();
}

void TrackableSceneManager::onCreate() {
    if (!runtime()->singleIfAny<TrackableSceneManager>()) return;
    // Keeps this object out of the live list if onEnable still runs after the destruction is
    // requested.
    duplicate_ = true;
    node()->destroy();
}

void TrackableSceneManager::onEnable() {
    if (!duplicate_) live_.join(*this);
}

void TrackableSceneManager::onDisable() {
    live_.leave();
}

void TrackableSceneManager::Register(Trackable* t) {
    if (!t) return;
    // The newest goes first among equal orders: with orders 1, 2, 2 a new 2 lands at index 1.
    // Expired references never match, and without a match the trackable goes to the end.
    auto at = std::find_if(trackables_.begin(), trackables_.end(), [t](const engine::Ref<Trackable>& r) {
        const Trackable* other = r.get();
        return other && other->registrationOrder >= t->registrationOrder;
    });
    trackables_.insert(at, engine::Ref<Trackable>(t));
    // The ID must equal the index that byID_ fills next, so nextID and the size of byID_ have to
    // advance together. Unregistering leaves byID_ alone, and IDs are not handed out again.
    t->SetTrackableID(nextID++);
    byID_.emplace_back(t);
    // Set before the event is raised, so a handler that asks for targets gets a rebuilt snapshot
    // with the new trackable in it.
    snapshotDirty_ = true;
    onTrackableRegistered.invoke(t);
}

void TrackableSceneManager::Unregister(Trackable* t) {
    auto it = std::find(trackables_.begin(), trackables_.end(), engine::Ref<Trackable>(t));
    if (it == trackables_.end()) return;
    trackables_.erase(it);
    snapshotDirty_ = true;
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

void TrackableSceneManager::AddTracker(Tracker* tracker) {
    if (!tracker) return;
    // The pairs' re-check phases come from the order trackers join this scene, so a fight
    // repeats whatever ran earlier in the process (object ids do not).
    tracker->sightCache().setSeed(++trackersAdded_ * 0x9E3779B9u);
    trackers_.emplace_back(tracker);
}

namespace {

/// The bit of a type in a tracker's type mask; types beyond the mask share the top bit.
std::uint32_t typeBitOf(TrackableType type) {
    // Type 3 gives the mask 8, while types 31 and up all give bit 31. A match on that bit is
    // therefore only a first filter, and IsTrackable has the last word.
    const auto v = static_cast<unsigned>(type);
    return v < 31u ? 1u << v : 1u << 31;
}

bool trackableNow(const Trackable& t) {
    return t.node()->activeSelf() && t.node()->activeInHierarchy() && t.activated;
}

template <class Fn>
void forEachBit(const std::vector<std::uint64_t>& bits, Fn&& visit) {
    for (std::size_t w = 0; w < bits.size(); ++w) {
        // `word & (word - 1)` clears the lowest set bit, so indexes come out in ascending order,
        // which is register order. For example, bits 2 and 4 of word 1 are visited as 66 and 68.
        for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
            visit(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
    }
}

}  // namespace

void TrackableSceneManager::refreshSnapshot() {
    const std::uint64_t frame = engine::Time::frameCount();
    if (!snapshotDirty_ && frame == snapshotFrame_) return;
    snapshotDirty_ = false;
    snapshotFrame_ = frame;
    // A new version makes the candidate bits cached in the trackers stale, as their indexes belong
    // to the previous snapshot.
    ++snapshotVersion_;
    const std::size_t n = trackables_.size();
    snapshot_.resize(n);
    positions_.resize(n);
    inGrid_.resize(n);
    alwaysChecked_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        Snapshot& s = snapshot_[i];
        const Trackable* t = trackables_[i].get();
        inGrid_[i] = 0;
        s.trackable = t && trackableNow(*t);
        // The other fields keep values from an earlier snapshot here, so readers must test
        // `trackable` before using them.
        if (!s.trackable) continue;
        s.position = t->node()->position();
        s.aimPoint = t->aimPoint();
        s.team = t->team;
        s.root = t->rootTransform.get();
        s.typeBit = typeBitOf(t->trackableType);
        s.id = t->trackableID;
        s.ignoresRange = t->ignoreTrackingDistance;
        // These stay out of the grid so that distance cannot exclude them. Being in one set or the
        // other, a trackable is marked at most once per search, which keeps candidateCount_ exact.
        if (s.ignoresRange) {
            alwaysChecked_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        positions_[i] = s.position;
        inGrid_[i] = 1;
    }
    grid_.build(positions_, inGrid_);
    // Has to come last, because it searches for candidates in the snapshot and grid just built.
    castDueSightChecks();
}

CandidateFilter TrackableSceneManager::filterOf(const Tracker& tracker, float reach) {
    CandidateFilter f;
    f.position = tracker.node()->position();
    f.reachSquared = reach * reach;
    f.root = tracker.rootTransform.get();
    for (TrackableType type : tracker.trackableTypes)
        f.typeMask |= typeBitOf(type);
    f.teamCount = static_cast<std::uint32_t>(tracker.trackableTeams.size());
    f.allTeams = &tracker.trackableTeams;
    for (std::size_t k = 0; k < std::min(tracker.trackableTeams.size(), CandidateFilter::kInlineTeams); ++k)
        f.teams[k] = tracker.trackableTeams[k];
    return f;
}

bool TrackableSceneManager::passesBesidesRange(const CandidateFilter& f, std::uint32_t i) const {
    const Snapshot& s = snapshot_[i];
    // The state test comes first because the other fields may be stale. A null filter root
    // switches the own-vehicle test off, so trackables without a root are not rejected for it.
    return s.trackable && (s.typeBit & f.typeMask) && !(f.root && s.root == f.root) && f.hasTeam(s.team);
}

const std::vector<std::uint64_t>& TrackableSceneManager::candidatesOf(Tracker& tracker) {
    // With a range of 100 the search reaches 110, so a trackable recorded 105 away is still a
    // candidate if it has since moved closer.
    const float reach = tracker.range + kGridSlack;
    const CandidateFilter f = filterOf(tracker, reach);
    std::vector<std::uint64_t>& bits = tracker.candidates_;
    // The sight batch usually fills these bits first; a later request in the frame reuses them if
    // the filter still compares equal.
    if (tracker.candidatesVersion_ == snapshotVersion_ && tracker.candidatesFilter_ == f) return bits;
    tracker.candidatesVersion_ = snapshotVersion_;
    tracker.candidatesFilter_ = f;
    // Rounds up to whole words: 64 trackables need one word, 65 need two.
    bits.assign((snapshot_.size() + 63) / 64, 0ull);
    std::size_t& count = tracker.candidateCount_;
    count = 0;
    const auto mark = [&bits, &count](std::uint32_t i) {
        bits[i / 64] |= 1ull << (i % 64);
        ++count;
    };
    for (std::uint32_t i : alwaysChecked_) {
        if (passesBesidesRange(f, i)) mark(i);
    }
    // The grid only narrows the search on the ground plane, so the distance is tested here in all
    // three dimensions.
    grid_.forEachNear(f.position, reach, [&](std::uint32_t i, const glm::vec3& p) {
        const glm::vec3 d = p - f.position;
        if (glm::dot(d, d) <= f.reachSquared && passesBesidesRange(f, i)) mark(i);
    });
    return bits;
}

void TrackableSceneManager::castDueSightChecks() {
    const std::uint64_t frame = engine::Time::frameCount();
    const double now = engine::Time::time();
    sightBatch_.clear();
    sightRequests_.clear();
    std::size_t alive = 0;
    for (std::size_t k = 0; k < trackers_.size(); ++k) {
        Tracker* tracker = trackers_[k].get();
        if (!tracker) continue;
        // Compacts the list in place, dropping expired trackers and keeping the join order. It
        // must precede the test below, or trackers that are merely disabled would be lost from the
        // list.
        trackers_[alive++] = trackers_[k];
        if (!tracker->lineOfSight || !tracker->updateTargetsEveryFrame || !tracker->isActiveAndEnabled())
            continue;
        const std::uint64_t previous = tracker->refreshBefore(frame);
        const SightCache& cache = tracker->sightCache();
        const glm::vec3 position = tracker->node()->position();
        const float rangeSquared = tracker->range * tracker->range;
        const std::vector<std::uint64_t>& candidates = candidatesOf(*tracker);
        const double lifetime = tracker->sightLifetime();
        forEachBit(candidates, [&](std::uint32_t i) {
            const Snapshot& s = snapshot_[i];
            const glm::vec3 d = s.position - position;
            if (!s.ignoresRange && glm::dot(d, d) > rangeSquared) return;  // only within the slack
            // A trackable whose ID has no entry in the tracker's cache gets no batched ray, since
            // there would be nowhere to record the answer.
            if (s.id < 0 || static_cast<std::size_t>(s.id) >= cache.size()) return;
            const SightCache::Entry& e = cache[static_cast<std::size_t>(s.id)];
            if (!SightCache::needsCheck(e, frame, previous, now)) return;
            // Query and request must be added in step: results are read back by position, so
            // visible(r) answers sightRequests_[r].
            sightBatch_.add(tracker->sightQueryTo(s.aimPoint, s.root));
            sightRequests_.push_back({tracker, s.id, SightCache::newlySeen(e, frame, previous), lifetime});
        });
    }
    trackers_.resize(alive);
    // With nothing due, the building map is not refreshed either.
    if (sightRequests_.empty()) return;
    sightBatch_.resolve(runtime()->service<engine::PhysicsService>(), Buildings());
    sightRaysCast_ += sightBatch_.raysCast();
    for (std::size_t r = 0; r < sightRequests_.size(); ++r) {
        const SightRequest& q = sightRequests_[r];
        q.tracker->sightCache().record(static_cast<std::size_t>(q.id), sightBatch_.visible(r), frame, now,
                                       q.newly, q.lifetime);
    }
}

const BuildingOccupancy* TrackableSceneManager::Buildings() {
    const engine::PhysicsService* physics = runtime()->service<engine::PhysicsService>();
    if (!physics) return nullptr;
    buildings_.refresh(*runtime(), *physics);
    return &buildings_;
}

void TrackableSceneManager::GetTrackables(Tracker& tracker) {
    refreshSnapshot();
    std::vector<engine::Ref<Trackable>>& targets = tracker.targets;
    std::size_t kept = 0;
    // The walk uses snapshot indexes on the live register, so IsTrackable must not register or
    // unregister trackables while it runs.
    forEachBit(candidatesOf(tracker), [&](std::uint32_t i) {
        Trackable* t = trackables_[i].get();
        // The snapshot may date from earlier in the frame, so existence and activity are tested
        // again on the live object.
        if (!t || !trackableNow(*t) || !tracker.IsTrackable(t)) return;
        if (kept < targets.size()) {
            targets[kept] = t;
        } else {
            targets.emplace_back(t);
        }
        ++kept;
    });
    // Old entries were overwritten from the front; with 5 old targets and 3 accepted, this drops
    // the last 2.
    targets.resize(kept);
}

void TrackableSceneManager::describe(engine::Schema<TrackableSceneManager>& s) {
    s.field("nextID", &TrackableSceneManager::nextID)
        .event("onTrackableRegistered", &TrackableSceneManager::onTrackableRegistered)
        .event("onTrackableUnregistered", &TrackableSceneManager::onTrackableUnregistered);
}

}  // namespace Halden::Skirmish::Radar
