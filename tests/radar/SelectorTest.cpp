// Target selection: filters, cycling with wrap-around, nearest and front-most with ties, the
// automatic choice, selection events, child selection, and a tracker's selector dropping a
// target that leaves tracking.

#include "radar/SubsystemTargetSelector.h"
#include "radar/TargetSelector.h"
#include "radar/TrackerTargetSelector.h"
#include "tests/radar/RadarFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

// Shared set-up for the selector tests: targets, teams and the journal come from the radar
// fixture, and selection changes land in that same journal.
class SelectorTest : public RadarFixture {
protected:
    // Builds a selector that accepts only enemy ships. The per-frame scan is off, so the selection
    // changes only when a test asks for it. The candidates keep the order given, which both
    // cycling and ties depend on.
    TargetSelector* selector(std::vector<Trackable*> candidates) {
        auto* s = scene_->createRoot("Selector")->addComponent<TargetSelector>();
        s->scanEveryFrame = false;
        s->selectableTeams = {&enemy_};
        s->selectableTypes = {TrackableType::Ship};
        for (Trackable* t : candidates)
            s->trackables.emplace_back(t);
        s->onSelectedTargetChanged.connect(
            [this](Trackable* t) { journal_.push_back("changed " + name(t)); });
        return s;
    }
    std::string selected(TargetSelector* s) { return name(s->SelectedTarget()); }
};

TEST_F(SelectorTest, CycleWrapsBothWaysAndSkipsUnselectable) {
    Trackable* a = target("A", {0, 0, 10}, &enemy_);
    Trackable* friendly = target("Friend", {0, 0, 20}, &friendly_);
    Trackable* turret = target("Turret", {0, 0, 30}, &enemy_, false, TrackableType::Turret);
    Trackable* child = target("Child", {0, 0, 35}, &enemy_);
    // The child is an enemy ship like A and B, so its depth alone can keep it out of the cycle.
    child->depth = 1;
    Trackable* b = target("B", {0, 0, 40}, &enemy_);
    TargetSelector* s = selector({a, friendly, turret, child, b});
    s->Cycle(true);  // nothing selected: first selectable
    EXPECT_EQ(selected(s), "A");
    s->Cycle(true);
    EXPECT_EQ(selected(s), "B");
    s->Cycle(true);
    EXPECT_EQ(selected(s), "A");
    // A is the first of the two selectable candidates, so stepping back from it wraps to B at the
    // end.
    s->Cycle(false);
    EXPECT_EQ(selected(s), "B");
    journal_.clear();
    s->Select(b);  // the current selection: no event
    EXPECT_TRUE(journal_.empty());
    // B stays selected while the list is replaced. Cycling then lands on B again, which must not
    // count as a change.
    s->trackables = {engine::Ref<Trackable>(b)};
    s->Cycle(true);  // single candidate: stays
    EXPECT_EQ(selected(s), "B");
    EXPECT_TRUE(journal_.empty());
}

TEST_F(SelectorTest, NearestAndFrontMostPreferTheEarliestOnTiesAndHandleEmptyLists) {
    Trackable* left = target("Left", {-10, 0, 10}, &enemy_);
    Trackable* right = target("Right", {10, 0, 10}, &enemy_);
    Trackable* behind = target("Behind", {0, 0, -5}, &enemy_);
    Trackable* ahead = target("Ahead", {0.5f, 0, 30}, &enemy_);
    TargetSelector* s = selector({left, right, behind});
    // Direction plays no part here: Behind is 5 away, while Left and Right are both about 14.1
    // away.
    s->SelectNearest();
    EXPECT_EQ(selected(s), "Behind");
    s->trackables = {engine::Ref<Trackable>(left), engine::Ref<Trackable>(right)};
    s->SelectNearest();
    EXPECT_EQ(selected(s), "Left") << "equal distances: the earlier candidate";
    EXPECT_EQ(name(s->GetFrontMostTarget()), "Left") << "equal angles: the earlier candidate";
    s->trackables = {engine::Ref<Trackable>(behind)};
    EXPECT_EQ(s->GetFrontMostTarget(), nullptr) << "exactly behind is never front-most";
    s->Select(nullptr);
    // Ahead is about 1 degree off the forward axis and Left is 45, so the later entry wins on
    // angle although it is farther away.
    s->trackables = {engine::Ref<Trackable>(left), engine::Ref<Trackable>(ahead)};
    s->SelectFront();
    EXPECT_EQ(selected(s), "Ahead");
    s->Select(nullptr);
    s->trackables = {engine::Ref<Trackable>(left)};  // 45 degrees off
    // GetFrontMostTarget accepted Left at this same angle, so the limit belongs to SelectFront and
    // not to the front-most search.
    s->SelectFront();
    EXPECT_EQ(s->SelectedTarget(), nullptr);
    s->Select(left);
    s->trackables.clear();
    // With no candidates both operations clear the selection instead of keeping the old one. Left
    // is selected again on each pass because the first operation has already cleared it.
    for (auto op : {&TargetSelector::SelectNearest, &TargetSelector::SelectFirstSelectableTarget}) {
        s->Select(left);
        (s->*op)();
        EXPECT_EQ(s->SelectedTarget(), nullptr);
    }
    s->Cycle(true);
    EXPECT_EQ(s->SelectedTarget(), nullptr);
}

TEST_F(SelectorTest, ScanningPicksFrontMostAtAnyAngleAndSelectionEventsReachTargets) {
    // Side is about 89 degrees off the forward axis and Far about 92, so the scan takes Side
    // although neither is really in front.
    Trackable* side = target("Side", {50, 0, 1}, &enemy_);
    Trackable* far = target("Far", {-60, 0, -2}, &enemy_);
    int selectedA = 0, unselectedA = 0;
    side->onSelected.connect([&] { ++selectedA; });
    side->onUnselected.connect([&] { ++unselectedA; });
    TargetSelector* s = selector({far, side});
    s->scanEveryFrame = true;
    frame();
    EXPECT_EQ(selected(s), "Side");
    EXPECT_EQ(selectedA, 1);
    s->Select(far);
    EXPECT_EQ(unselectedA, 1);
    // The selector's list still holds its reference to Far, so the next scan has to pass over a
    // dead entry.
    far->node()->destroy();
    frame();  // destroyed: reads as nothing, the scan picks again
    frame();
    EXPECT_EQ(selected(s), "Side");
}

TEST_F(SelectorTest, HighestDepthChildIsSelectedInsteadOfItsVehicle) {
    Trackable* vehicle = target("Vehicle", {0, 0, 10}, &enemy_);
    auto* part = vehicle->node()->createChild("Part")->addComponent<Trackable>();
    part->isRootTrackable = false;
    vehicle->AddChildTrackable(part);
    // The part was given no team of its own: joining the vehicle hands down the vehicle's team and
    // puts the part one level below it.
    EXPECT_EQ(part->team, &enemy_);
    EXPECT_EQ(part->depth, 1);
    TargetSelector* s = selector({vehicle});
    s->selectHighestDepthChild = true;
    s->Select(vehicle);
    EXPECT_EQ(selected(s), "Part");
    // The parts' selector sees the vehicle's children once the vehicle is selected.
    auto* parts = scene_->createRoot("Parts")->addComponent<SubsystemTargetSelector>();
    parts->selectableTeams = {&enemy_};
    parts->selectableTypes = {TrackableType::Ship};
    parts->maxDepth = 1;
    parts->parentTargetSelector = s;
    frame();
    // With the substitution off, the vehicle itself stays selected and the parts' selector has to
    // find the child. No frame runs before the check, so it must follow the new selection without
    // waiting for one.
    s->selectHighestDepthChild = false;
    s->Select(nullptr);
    s->Select(vehicle);
    EXPECT_EQ(name(parts->SelectedTarget()), "Part");
}

TEST_F(SelectorTest, TrackerSelectorDropsATargetThatLeavesTracking) {
    Trackable* t = target("T", {0, 0, 50}, &enemy_);
    Tracker* radar = tracker({}, {&enemy_}, 100.0f);
    auto* s = radar->node()->addComponent<TrackerTargetSelector>();
    s->selectableTeams = {&enemy_};
    s->selectableTypes = {TrackableType::Ship};
    s->scanEveryFrame = false;
    s->tracker = radar;
    // The tracker fills its target list during the frame, so there is nothing to cycle through
    // before it.
    frame();
    s->Cycle(true);
    EXPECT_EQ(selected(s), "T");
    // 500 is well outside the range of 100. The scan is off, so the selection is cleared because
    // the target left tracking and not because a new choice was made.
    t->node()->setPosition({0, 0, 500});
    frame();
    EXPECT_EQ(s->SelectedTarget(), nullptr);
    EXPECT_EQ(&s->Candidates(), &radar->targets) << "the tracker's own list, not a copy";
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
