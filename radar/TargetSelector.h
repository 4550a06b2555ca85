#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "radar/TrackableType.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class Team;
}

namespace Halden::Skirmish::Radar {

class Trackable;

using OnSelectedTargetChangedEventHandler = engine::Event<Trackable*>;
using TrackableList = std::vector<engine::Ref<Trackable>>;

/// Keeps one selected trackable out of a list of candidates filtered by team, type and depth,
/// and changes it on request (next, previous, nearest, front-most) or by itself when nothing is
/// selected. Variants take a list owned elsewhere (a tracker's targets, a trackable's children)
/// and walk it in place, without copying.
class TargetSelector : public engine::Component {
public:
    /// The candidates when no shared list is in use (content may list them).
    TrackableList trackables;
    std::vector<Skirmish::Team*> selectableTeams;
    std::vector<Radar::TrackableType> selectableTypes;
    float maxDepth = 0.0f;
    bool selectHighestDepthChild = false;
    bool scanEveryFrame = true;
    bool defaultToFrontMostTarget = true;
    float frontTargetAngle = 10.0f;
    bool callSelectEventOnTarget = true;
    engine::Ref<Trackable> selectedTarget;
    OnSelectedTargetChangedEventHandler onSelectedTargetChanged;

    /// The selection; none once the selected trackable is destroyed.
    Trackable* SelectedTarget() const;
    /// The teams in use: a shared list when one was given, else `selectableTeams`.
    const std::vector<Skirmish::Team*>& SelectableTeams() const;
    void SetSelectableTeams(std::vector<Skirmish::Team*> teams);
    /// Uses `teams` itself (a team's hostile-teams list) until another list is set; it must
    /// outlive the selector (teams are run-wide assets).
    void ShareSelectableTeams(const std::vector<Skirmish::Team*>* teams);
    /// The candidate list in use.
    const TrackableList& Candidates() const;

    virtual int GetSelectedTargetIndex();
    virtual void SelectFirstSelectableTarget();
    virtual Trackable* GetFrontMostTarget();
    virtual bool IsSelectable(Trackable* t);
    virtual void OnStoppedTracking(Trackable* t);
    virtual void Select(Trackable* t);
    virtual void Cycle(bool forward);
    virtual void SelectNearest();
    virtual void SelectFront();
    void update() override;

    static void describe(engine::Schema<TargetSelector>& s);

protected:
    /// Walks `list` (owned by `owner`, which must be alive for the list to be read) from now
    /// on; nullptr goes back to the selector's own `trackables`.
    void shareCandidates(TrackableList* list, engine::Object* owner);
    /// Uses an empty candidate list.
    void clearCandidates();

private:
    /// Angle between the selector's forward axis and the direction to `t`.
    float angleTo(const Trackable& t) const;

    TrackableList* shared_ = nullptr;
    engine::ObjectId sharedOwner_;
    bool noCandidates_ = false;
    const std::vector<Skirmish::Team*>* sharedTeams_ = nullptr;
};

}  // namespace Halden::Skirmish::Radar
