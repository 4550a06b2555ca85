/*
 * Tests a Vehicle as the link between its module mounts, its module managers and the agents inside
 * it. Mounts are found when the vehicle starts or handed over later, and are kept ordered by
 * sorting index. Managers hear which modules those mounts show, written to journal_ as "manager+X"
 * and "manager-X", and are activated and deactivated as agents come and go. Most tests call
 * frame() first, so that vehicle and managers have started before anything is changed.
 */
#include <gtest/gtest.h>

#include "combat/ModuleMount.h"
#include "combat/Vehicle.h"
#include "combat/agents/GameAgent.h"
#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

using Journal = std::vector<std::string>;

class VehicleTest : public CombatFixture {
protected:
    VehicleTest() {
        mech_ = root("Mech");
        vehicle_ = mech_->addComponent<Vehicle>();
        manager_ = mech_->addComponent<RecordingManager>();
        // Must be set before the first frame(), because the manager already reports mounted
        // modules when it starts.
        manager_->journal = &journal_;
    }
    // Sets the index before the vehicle sorts or inserts the mount, since its position is decided
    // at that point.
    ModuleMount* addMount(engine::Node* parent, const std::string& label, int sortingIndex) {
        auto* m = parent->createChild(label)->addComponent<ModuleMount>();
        m->label = label;
        m->sortingIndex = sortingIndex;
        return m;
    }
    // Reduces mounts to their labels so that an order can be compared in one expression. Each
    // reference is dereferenced unchecked, so the list must not contain an empty one.
    static std::vector<std::string> labels(const std::vector<engine::Ref<ModuleMount>>& mounts) {
        std::vector<std::string> out;
        for (const auto& m : mounts)
            out.push_back(m->Label());
        return out;
    }
    GameAgent* agent(const std::string& name) { return root(name)->addComponent<GameAgent>(); }

    engine::Node* mech_ = nullptr;
    Vehicle* vehicle_ = nullptr;
    RecordingManager* manager_ = nullptr;
};

// "late one" is found after "one" and has the same index, yet ends up in front of it: a mount goes
// directly behind the last one with a smaller index, here "zero".
TEST_F(VehicleTest, StartSortsMountsAndLaterEqualIndexesComeFirst) {
    addMount(mech_, "zero", 0);
    addMount(mech_, "one", 1);
    ModuleMount* late = addMount(mech_->createChild("Arm"), "late one", 1);
    frame();
    EXPECT_EQ(labels(vehicle_->ModuleMounts()), (std::vector<std::string>{"zero", "late one", "one"}));
    EXPECT_EQ(late->RootTransform(), mech_);
    EXPECT_EQ(vehicle_->CachedObject(), mech_);
    EXPECT_EQ(vehicle_->CachedRigidbody(), nullptr);  // no physics body without the physics layer
}

TEST_F(VehicleTest, AddedMountsAreInsertedAfterTheLastSmallerIndex) {
    frame();
    struct Case {
        std::vector<int> indexes;
        std::vector<std::string> expected;
    };
    // Take 0, 0, 2, 1: 0a is alone, 0b finds nothing smaller and goes to the front, 2c goes behind
    // 0a, and 1d goes behind 0a as well, ahead of 2c. The result is 0b, 0a, 1d, 2c.
    const Case cases[] = {
        {{0, 1, 1}, {"0a", "1c", "1b"}},
        {{2, 0, 1}, {"0b", "1c", "2a"}},
        {{1, 1, 1}, {"1c", "1b", "1a"}},
        {{0, 0, 2, 1}, {"0b", "0a", "1d", "2c"}},
    };
    for (const Case& c : cases) {
        // A separate root keeps these mounts outside the mech, so they reach the vehicle through
        // AddModuleMount alone.
        engine::Node* holder = root("Holder");
        // A copy is needed because RemoveModuleMount shrinks moduleMounts while the loop runs.
        const auto previous = vehicle_->moduleMounts;
        for (const auto& m : previous)
            vehicle_->RemoveModuleMount(m.get());
        ASSERT_TRUE(vehicle_->moduleMounts.empty());
        for (std::size_t i = 0; i < c.indexes.size(); ++i) {
            // Joins the index with a letter for the order of adding, so the second mount with
            // index 0 becomes "0b" and ties can be told apart.
            const std::string label = std::to_string(c.indexes[i]) + char('a' + i);
            ModuleMount* m = addMount(holder, label, c.indexes[i]);
            vehicle_->AddModuleMount(m);
            EXPECT_EQ(m->RootTransform(), mech_);
        }
        EXPECT_EQ(labels(vehicle_->ModuleMounts()), c.expected);
    }
}

// Every agent newly let in activates the managers again, even if they are active already.
// Deactivation depends on whether the vehicle is empty after the call, not on whether the agent
// was inside.
TEST_F(VehicleTest, OccupantsActivateAndDeactivateTheManagers) {
    frame();
    Journal events;
    vehicle_->onEntered.connect([&](GameAgent* a) { events.push_back("in:" + a->node()->name()); });
    vehicle_->onExited.connect([&](GameAgent* a) { events.push_back("out:" + a->node()->name()); });
    GameAgent* pilot = agent("Pilot");
    GameAgent* gunner = agent("Gunner");

    vehicle_->OnEntered(pilot);
    EXPECT_EQ(manager_->activations, 1);
    vehicle_->OnEntered(pilot);  // already inside: nothing
    vehicle_->OnEntered(gunner);
    EXPECT_EQ(manager_->activations, 2);
    EXPECT_EQ(vehicle_->Occupants().size(), 2u);

    vehicle_->OnExited(pilot);
    EXPECT_EQ(manager_->deactivations, 0);  // the gunner is still inside
    vehicle_->OnExited(gunner);
    EXPECT_EQ(manager_->deactivations, 1);
    vehicle_->OnExited(pilot);  // not inside, but nobody is: the managers are deactivated again
    EXPECT_EQ(manager_->deactivations, 2);
    // The last OnExited adds no "out:Pilot": the event needs an actual departure, while the
    // deactivation does not.
    EXPECT_EQ(events, (Journal{"in:Pilot", "in:Gunner", "out:Pilot", "out:Gunner"}));
}

// Each repeated call finds the state already reached and raises nothing, so two calls either way
// count as one event.
TEST_F(VehicleTest, DestroyAndRestoreRaiseOncePerChange) {
    frame();
    int destroyed = 0, restored = 0;
    vehicle_->onDestroyed.connect([&] { ++destroyed; });
    vehicle_->onRestored.connect([&] { ++restored; });
    vehicle_->Restore();  // not destroyed: nothing
    vehicle_->Destroy();
    vehicle_->Destroy();
    EXPECT_TRUE(vehicle_->Destroyed());
    EXPECT_EQ(destroyed, 1);
    vehicle_->Restore();
    vehicle_->Restore();
    EXPECT_FALSE(vehicle_->Destroyed());
    EXPECT_EQ(restored, 1);
}

TEST_F(VehicleTest, ManagerHearsOfAModuleAlreadyShownByAnAddedMount) {
    frame();
    // A mount outside the vehicle, loaded and showing A.
    ModuleMount* mount = addMount(root("Rack"), "rack", 0);
    Module* a = makeModule("A", mount->node());
    makeModule("B", mount->node());
    // Gives the rack's mount a frame to load its two candidates and show the first. The manager
    // hears nothing, as the mount does not belong to its vehicle yet.
    frame();
    ASSERT_EQ(mount->Module(), a);
    EXPECT_TRUE(journal_.empty());

    // The manager missed the mounting of A, so adding the mount has to report it after the fact.
    // Removing the mount works the other way round: B is reported as gone although the rack still
    // shows it.
    vehicle_->AddModuleMount(mount);
    EXPECT_EQ(journal_, (Journal{"manager+A"}));
    mount->Cycle(true);
    EXPECT_EQ(journal_, (Journal{"manager+A", "manager-A", "manager+B"}));

    journal_.clear();
    vehicle_->RemoveModuleMount(mount);
    EXPECT_EQ(journal_, (Journal{"manager-B"}));
    mount->Cycle(true);
    EXPECT_EQ(journal_, (Journal{"manager-B"}));  // no longer listening
    vehicle_->RemoveModuleMount(mount);           // not the vehicle's any more: nothing
    EXPECT_EQ(journal_.size(), 1u);
}

TEST_F(VehicleTest, ManagerStartReportsWhatIsMountedOnceWhateverTheStartOrder) {
    // The manager on the root starts before the mount below it; it must still see only the
    // mounted candidate, once.
    ModuleMount* mount = addMount(mech_, "arm", 0);
    makeModule("A", mount->node());
    makeModule("B", mount->node());
    makeModule("Hull", mech_);  // part of the vehicle itself: counts as mounted
    frame();
    // B is parked and therefore absent. Hull hangs on no mount, so cycling the arm later leaves it
    // alone.
    EXPECT_EQ(journal_, (Journal{"manager+A", "manager+Hull"}));
    journal_.clear();
    mount->Cycle(true);
    EXPECT_EQ(journal_, (Journal{"manager-A", "manager+B"}));
}

// Uses no fixture, so it registers the component types itself. The node belongs to no scene and no
// frame runs, which means the vehicle never starts; each call searches the tree afresh, finding
// one mount and then two, sorted by index rather than by creation.
TEST(VehicleTemplate, MountsOfATemplateNotInAnySceneAreDiscoveredOnEachCall) {
    registerCombatTypes();
    engine::Node tmpl("Template");
    auto* vehicle = tmpl.addComponent<Vehicle>();
    auto* a = tmpl.createChild("A")->addComponent<ModuleMount>();
    a->sortingIndex = 1;
    EXPECT_EQ(vehicle->ModuleMounts().size(), 1u);
    auto* b = tmpl.createChild("B")->addComponent<ModuleMount>();
    b->sortingIndex = 0;
    const auto& mounts = vehicle->ModuleMounts();
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0].get(), b);
    EXPECT_EQ(mounts[1].get(), a);
    EXPECT_TRUE(vehicle->moduleMounts.empty());  // the cache is not touched
}

}  // namespace
}  // namespace Halden::Skirmish::testing
