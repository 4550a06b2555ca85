/*
 * Picks one target out of a candidate list and reports changes through onSelectedTargetChanged.
 * The list is the selector's own, one shared by another object, or none, and Candidates hides
 * which. The search methods walk it, filter with IsSelectable and hand their pick to Select, which
 * stores it and raises the event. update searches just while nothing is selected, so it does not
 * replace an existing target.
 */
#include "radar/TargetSelector.h"

#include <algorithm>
#include <limits>

#include "combat/Team.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/RadarMath.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::Radar {
namespace {
const TrackableList kNoCandidates;
}  // namespace

Trackable* TargetSelector::SelectedTarget() const {
    return selectedTarget.get();
}

const std::vector<Skirmish::Team*>& TargetSelector::SelectableTeams() const {
    return sharedTeams_ ? *sharedTeams_ : selectableTeams;
}

void TargetSelector::SetSelectableTeams(std::vector<Skirmish::Team*> teams) {
    // Dropping the shared list is needed, since it would otherwise keep hiding the new one.
    sharedTeams_ = nullptr;
    selectableTeams = std::move(teams);
}

// Keeps the pointer, not a copy: the list must outlive its use here, and later changes to it take
// effect at once. Null returns to the selector's own teams.
void TargetSelector::ShareSelectableTeams(const std::vector<Skirmish::Team*>* teams) {
    sharedTeams_ = teams;
}

const TrackableList& TargetSelector::Candidates() const {
    if (noCandidates_) return kNoCandidates;
    if (!shared_) return trackables;
    // The owner is looked up by ID on each call, so the list is not touched after its owner is
    // gone.
    return engine::Object::resolve(sharedOwner_) ? *shared_ : kNoCandidates;
}

void TargetSelector::shareCandidates(TrackableList* list, engine::Object* owner) {
    noCandidates_ = false;
    shared_ = list;
    sharedOwner_ = owner ? owner->id() : engine::ObjectId{};
}

void TargetSelector::clearCandidates() {
    shared_ = nullptr;
    // Without this flag a null shared_ would fall back to the selector's own trackables.
    noCandidates_ = true;
}

float TargetSelector::angleTo(const Trackable& t) const {
    return angleDegrees(t.node()->position() - node()->position(), node()->forward());
}

// Gives -1 also when the selected target is not in the list, as can happen after Select moved down
// to a child; Cycle then starts over.
int TargetSelector::GetSelectedTargetIndex() {
    Trackable* selected = SelectedTarget();
    if (!selected) return -1;
    const TrackableList& list = Candidates();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == selected) return static_cast<int>(i);
    }
    return -1;
}

// Team and type must both be listed, so an empty list of either rejects every target.
bool TargetSelector::IsSelectable(Trackable* t) {
    if (!t) return false;
    const auto& teams = SelectableTeams();
    if (std::find(teams.begin(), teams.end(), t->team) == teams.end()) return false;
    if (std::find(selectableTypes.begin(), selectableTypes.end(), t->trackableType) == selectableTypes.end())
        return false;
    return maxDepth >= static_cast<float>(t->depth);
}

void TargetSelector::SelectFirstSelectableTarget() {
    const TrackableList& list = Candidates();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Trackable* t = list[i].get(); IsSelectable(t)) {
            Select(t);
            return;
        }
    }
    // Nothing qualifies, so a selection that is still held is dropped.
    if (SelectedTarget()) Select(nullptr);
}

Trackable* TargetSelector::GetFrontMostTarget() {
    Trackable* best = nullptr;
    float bestAngle = 180.0f;
    const TrackableList& list = Candidates();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Trackable* t = list[i].get();
        if (!IsSelectable(t)) continue;
        const float angle = angleTo(*t);
        // The strict comparison keeps the earlier of two equal angles and passes over a target
        // exactly 180 degrees behind.
        if (angle < bestAngle) {
            bestAngle = angle;
            best = t;
        }
    }
    return best;
}

void TargetSelector::Select(Trackable* t) {
    Trackable* current = SelectedTarget();
    if (t == current) return;
    if (current) current->Unselect();
    // The first child that still exists is selected in place of t, and the recursion goes on down
    // to a target without children. IsSelectable is not asked on the way.
    if (t && selectHighestDepthChild) {
        for (const auto& child : t->childTrackables) {
            if (Trackable* c = child.get()) {
                Select(c);
                return;
            }
        }
    }
    // Stored before the notifications, so handlers that ask for SelectedTarget get the new one. A
    // deselection raises the event with null.
    selectedTarget = t;
    if (t && callSelectEventOnTarget) t->Select();
    onSelectedTargetChanged.invoke(t);
}

void TargetSelector::Cycle(bool forward) {
    int i = GetSelectedTargetIndex();
    if (i == -1) {
        SelectFirstSelectableTarget();
        return;
    }
    const TrackableList& list = Candidates();
    const int count = static_cast<int>(list.size());
    const int step = forward ? 1 : -1;
    // Taking count steps visits the whole list and ends on the current target, which stays
    // selected if it is the sole match. Forward from index 3 of 4 the order is 0, 1, 2, 3;
    // backward from 0 it begins at 3.
    for (int n = 0; n < count; ++n) {
        i += step;
        if (i >= count) i = 0;
        if (i < 0) i = count - 1;
        if (Trackable* t = list[static_cast<std::size_t>(i)].get(); IsSelectable(t)) {
            Select(t);
            return;
        }
    }
    // Reached when no candidate is selectable, the current target included.
    if (SelectedTarget()) Select(nullptr);
}

void TargetSelector::SelectNearest() {
    Trackable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const glm::vec3 here = node()->position();
    const TrackableList& list = Candidates();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Trackable* t = list[i].get();
        if (!IsSelectable(t)) continue;
        const float d = glm::distance(t->node()->position(), here);
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    // Unlike SelectFront, an empty search here clears the selection.
    if (best) {
        Select(best);
    } else if (SelectedTarget()) {
        Select(nullptr);
    }
}

void TargetSelector::SelectFront() {
    Trackable* t = GetFrontMostTarget();
    // The best target must lie strictly within frontTargetAngle; otherwise the selection stays as
    // it was.
    if (t && angleTo(*t) < frontTargetAngle) Select(t);
}

void TargetSelector::OnStoppedTracking(Trackable* t) {
    if (t && t == SelectedTarget()) Select(nullptr);
}

void TargetSelector::update() {
    if (!scanEveryFrame || SelectedTarget()) return;
    if (defaultToFrontMostTarget) {
        // frontTargetAngle does not limit this automatic choice.
        if (Trackable* t = GetFrontMostTarget()) Select(t);
    } else {
        SelectFirstSelectableTarget();
    }
}

// The selector's own lists are fields; shared lists are set from code at run time.
void TargetSelector::describe(engine::Schema<TargetSelector>& s) {
    s.field("trackables", &TargetSelector::trackables)
        .field("selectableTeams", &TargetSelector::selectableTeams)
        .field("selectableTypes", &TargetSelector::selectableTypes)
        .field("maxDepth", &TargetSelector::maxDepth)
        .field("selectHighestDepthChild", &TargetSelector::selectHighestDepthChild)
        .field("scanEveryFrame", &TargetSelector::scanEveryFrame)
        .field("defaultToFrontMostTarget", &TargetSelector::defaultToFrontMostTarget)
        .field("frontTargetAngle", &TargetSelector::frontTargetAngle)
        .field("callSelectEventOnTarget", &TargetSelector::callSelectEventOnTarget)
        .event("onSelectedTargetChanged", &TargetSelector::onSelectedTargetChanged)
        .operation("Cycle", &TargetSelector::Cycle)
        .operation("SelectNearest", &TargetSelector::SelectNearest)
        .operation("SelectFront", &TargetSelector::SelectFront)
        .operation("SelectFirstSelectableTarget", &TargetSelector::SelectFirstSelectableTarget);
}

}  // namespace Halden::Skirmish::Radar
