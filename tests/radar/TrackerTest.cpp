// Trackers: register order and numbering, entering and leaving tracking, the range, team, type
// and own-vehicle filters, line of sight through the physics world, and the grid broadphase
// agreeing with a plain walk over every trackable.

#include <random>

#include "engine/core/Log.h"
#include "tests/radar/RadarFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

using TrackerTest = RadarFixture;

TEST_F(TrackerTest, RegisterSortsByOrderNewestFirstAndNumbersInSequence) {
    // The orders are written after the trackables are created, so the register has to sort by the
    // values it finds by the end of the frame, not by those at creation.
    target("A", {}, &enemy_)->registrationOrder = 5;
    target("B", {}, &enemy_)->registrationOrder = 1;
    target("C", {}, &enemy_)->registrationOrder = 5;
    frame();
    EXPECT_EQ(names(manager_->Trackables()), (std::vector<std::string>{"B", "C", "A"}));
    std::vector<int> ids;
    for (const auto& t : manager_->Trackables())
        ids.push_back(t->trackableID);
    // IDs follow creation, not sort position: A, B and C get 0, 1 and 2, so the sorted list B, C,
    // A reads 1, 2, 0.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(name(manager_->GetTrackableByID(2)), "C");
    EXPECT_EQ(manager_->GetTrackableByID(3), nullptr);
}

TEST_F(TrackerTest, TargetEntersAndLeavesRangeExactlyOnceEach) {
    Trackable* t = target("T", {50, 0, 0}, &enemy_);
    Tracker* radar = tracker({}, {&enemy_}, 100.0f);
    watch(*radar);
    // Several frames run in each state because the events mark transitions. A target that stays in
    // range must not be announced again on the second or third frame.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"+T"}));
    t->node()->setPosition({150, 0, 0});
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"+T", "-T"}));
    EXPECT_TRUE(radar->targets.empty());
    t->node()->setPosition({0, 0, 80});
    frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"+T", "-T", "+T"}));
    // The target is still 80 units away, inside the range of 100, so only the deactivation can
    // cause this second stop event.
    t->SetActivation(false);
    frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"+T", "-T", "+T", "-T"}));
}

TEST_F(TrackerTest, RangeIsInclusiveUnlessTheTargetIgnoresIt) {
    struct Case {
        float distance;
        bool ignoresDistance;
        bool tracked;
    };
    // The limit itself counts as in range, and 100.01 is just past it. The flag lets a target at
    // 5000 through and must not shut out one at 99, which is in range anyway.
    const Case cases[] = {
        {100.0f, false, true}, {100.01f, false, false}, {5000.0f, true, true}, {99.0f, true, true}};
    std::vector<Trackable*> targets;
    for (const Case& c : cases) {
        Trackable* t = target("T" + std::to_string(targets.size()), {c.distance, 0, 0}, &enemy_);
        t->ignoreTrackingDistance = c.ignoresDistance;
        targets.push_back(t);
    }
    Tracker* radar = tracker({}, {&enemy_}, 100.0f);
    frame();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Membership is tested target by target, so this check does not depend on the order in
        // which the tracker lists them.
        const bool found = std::find(radar->targets.begin(), radar->targets.end(),
                                     engine::Ref<Trackable>(targets[i])) != radar->targets.end();
        EXPECT_EQ(found, cases[i].tracked) << "distance " << cases[i].distance;
    }
}

TEST_F(TrackerTest, TeamTypeAndOwnVehicleFilters) {
    target("EnemyShip", {10, 0, 0}, &enemy_);
    target("FriendlyShip", {20, 0, 0}, &friendly_);
    target("EnemyTurret", {30, 0, 0}, &enemy_, false, TrackableType::Turret);
    target("Neutral", {40, 0, 0}, &neutral_);
    // All the targets lie within 40 units, well inside the default range of 500, so distance plays
    // no part in what is left out.
    Tracker* radar = tracker({}, {&enemy_});
    radar->trackableTypes = {TrackableType::Ship};
    // A part of the tracker's own vehicle: same root transform.
    auto* ownPart = radar->node()->createChild("OwnPart")->addComponent<Trackable>();
    ownPart->team = &enemy_;
    ownPart->rootTransform = radar->node();
    // An empty team list matches nothing; it does not mean every team.
    Tracker* blind = tracker({}, {});
    frame();
    EXPECT_EQ(names(radar->targets), (std::vector<std::string>{"EnemyShip"}));
    EXPECT_TRUE(blind->targets.empty());
    // The type list works the same way: once emptied, it drops even the ship that was tracked a
    // frame earlier.
    radar->trackableTypes.clear();
    frame();
    EXPECT_TRUE(radar->targets.empty());
}

TEST_F(TrackerTest, LineOfSightIsBlockedByBuildingsAndOtherVehiclesButNotOwnBody) {
    target("Enemy", {0, 0, 60}, &enemy_, true);
    Tracker* radar = tracker({}, {&enemy_});
    radar->lineOfSight = true;
    // This 3 m box surrounds the tracker's own position, so the sight line to the enemy starts
    // within the tracker's own collider. m_Rigidbody tells the tracker which body is its own and
    // must not count as an obstacle.
    radar->node()->addComponent<engine::BoxCollider>()->setSize(glm::vec3(3.0f));
    radar->node()->addComponent<engine::Rigidbody>()->setIsKinematic(true);
    radar->m_Rigidbody = radar->node()->getComponent<engine::Rigidbody>();
    frame();
    EXPECT_EQ(names(radar->targets), (std::vector<std::string>{"Enemy"}));

    // The wall fills z from 29.5 to 30.5, across the straight line from the tracker at 0 to the
    // enemy at 60.
    engine::Node* wall = building({0, 0, 30}, {20, 20, 1});
    // A sight answer is remembered for up to one refresh interval, so a single frame could still
    // show the result from before the wall. The same wait follows each later change of obstacles.
    sightInterval();
    EXPECT_TRUE(radar->targets.empty()) << "a building hides the target";

    wall->setActive(false);
    // The friendly team is not in the tracker's list, so this vehicle can never appear among the
    // targets itself, yet its box must still block the view.
    Trackable* other = target("Other", {0, 0, 40}, &friendly_, true);
    sightInterval();
    EXPECT_TRUE(radar->targets.empty()) << "another vehicle hides the target";

    // At x = 30 its 2 m box covers 29 to 31, well clear of the sight line along x = 0.
    other->node()->setPosition({30, 0, 40});
    sightInterval();
    EXPECT_EQ(names(radar->targets), (std::vector<std::string>{"Enemy"}));
    radar->lineOfSight = false;
    wall->setActive(true);
    frame();
    EXPECT_EQ(names(radar->targets), (std::vector<std::string>{"Enemy"})) << "line of sight off";
}

// A scene built without a register gets one, with one warning for the scene, and its trackers use
// it instead of searching the scene every frame.
TEST_F(TrackerTest, AMissingRegisterIsCreatedOnceWithOneWarningAndTrackersUseIt) {
    manager_->node()->destroy();
    // Destruction is carried out here rather than at the next frame, so the register is really
    // gone before new trackables look for one. From here on manager_ must not be used; the
    // replacement is fetched from the runtime.
    runtime_.flushDestroys();
    ASSERT_EQ(runtime_.singleIfAny<TrackableSceneManager>(), nullptr);
    // The capture has to exist before the first trackable is created, or a warning logged at that
    // moment would be missed.
    engine::log::Capture capture;
    target("Lonely", {0, 0, 20}, &enemy_);
    Tracker* first = tracker({}, {&enemy_});
    Tracker* second = tracker({5, 0, 0}, {&enemy_});
    target("Late", {0, 0, 30}, &enemy_);
    for (int i = 0; i < 3; ++i)
        frame();

    // The first count allows a single record of warning level or above from any source; the second
    // proves that this record is the one about the register.
    EXPECT_EQ(capture.countAtLeast(engine::log::Level::Warn), 1);
    EXPECT_EQ(capture.countContaining(engine::log::Level::Warn, "Scene 'Radar' has no TrackableSceneManager"),
              1);
    TrackableSceneManager* created = runtime_.singleIfAny<TrackableSceneManager>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->node()->scene(), scene_);
    const std::vector<std::string> registered = names(created->Trackables());
    EXPECT_EQ(registered, (std::vector<std::string>{"Late", "Lonely"}));  // the later first at equal order
    EXPECT_EQ(names(first->targets), registered);
    EXPECT_EQ(names(second->targets), registered);
}

TEST_F(TrackerTest, GridAgreesWithAPlainWalkOverEveryTrackable) {
    // The fixed seed repeats the same layout on every run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> city(-800.0f, 800.0f);
    std::vector<Trackable*> all;
    for (int i = 0; i < 300; ++i) {
        Trackable* t =
            target("T" + std::to_string(i), {city(random), 0, city(random)}, i % 3 ? &enemy_ : &friendly_);
        // Six trackables ignore distance. Four of them (50, 100, 200 and 250) are enemies, so even
        // the radar with range 0.5 must list them wherever they are.
        t->ignoreTrackingDistance = i % 50 == 0;
        all.push_back(t);
    }
    // Number 299 is an enemy that respects distance. At about 28,000 units it is out of reach even
    // for the range of 5000, which otherwise covers the whole city.
    all.back()->node()->setPosition({20000, 0, -20000});  // far outlier stretches the grid
    std::vector<Tracker*> radars;
    for (float range : {0.5f, 40.0f, 150.0f, 500.0f, 5000.0f})
        radars.push_back(tracker({city(random), 0, city(random)}, {&enemy_}, range));
    for (int round = 0; round < 3; ++round) {
        frame();
        for (Tracker* r : radars) {
            std::vector<std::string> expected;
            // Walking the register in its own order makes the comparison cover order as well as
            // content: the grid must deliver targets in register sequence, not cell by cell.
            for (const auto& ref : manager_->Trackables()) {
                Trackable* t = ref.get();
                const bool inRange = t->ignoreTrackingDistance ||
                                     glm::distance(t->node()->position(), r->node()->position()) <= r->range;
                if (inRange && t->team == &enemy_) expected.push_back(name(t));
            }
            EXPECT_EQ(names(r->targets), expected) << "range " << r->range << ", round " << round;
        }
        // Each round shifts every trackable by up to 40 units on x and z, so a grid that kept old
        // positions would disagree with the walk in the next round.
        for (Trackable* t : all)
            t->node()->setPosition(t->node()->position() + glm::vec3(city(random), 0, city(random)) * 0.05f);
    }
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing

namespace Halden::Skirmish::Radar::testing {
namespace {

// The pairs' line-of-sight re-check phases follow the order trackers join the scene, never the
// process-wide object ids, which depend on everything created before: otherwise a fight would
// play out differently after another one in the same process.
TEST(TrackerSightPhases, FollowJoinOrderNotObjectIds) {
    registerRadarTypes();
    const auto phasesOf = [](int objectsBefore) {
        engine::Runtime runtime;
        engine::Scene& scene = runtime.activate(std::make_unique<engine::Scene>("Radar"));
        // The fillers use up object ids before the trackers exist, so phases derived from those
        // ids would differ between the two calls below.
        for (int i = 0; i < objectsBefore; ++i)
            scene.createRoot("Filler");
        scene.createRoot("Radar")->addComponent<TrackableSceneManager>();
        Tracker* trackers[] = {scene.createRoot("A")->addComponent<Tracker>(),
                               scene.createRoot("B")->addComponent<Tracker>()};
        // One frame lets both trackers join the scene before their phases are read.
        runtime.frame(1.0f / 60.0f);
        std::vector<double> phases;
        for (const Tracker* t : trackers) {
            for (std::size_t id = 0; id < 8; ++id)
                phases.push_back(t->sightCache().phase(id));
        }
        return phases;
    };
    const std::vector<double> plain = phasesOf(0);
    // Exact equality is intended: the phases must come out identical, not merely close. The list
    // holds eight values for A, then eight for B.
    EXPECT_EQ(plain, phasesOf(37));
    // Each tracker spreads its pairs differently.
    EXPECT_NE(std::vector<double>(plain.begin(), plain.begin() + 8),
              std::vector<double>(plain.begin() + 8, plain.end()));
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
