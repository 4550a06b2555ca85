// The wanted level of the free mode with stars: the first star from touching trouble, the sphere
// scan that shows stars and panics pedestrians, the panic timer, and the detonator's actions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "combat/projectiles/Detonator.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "mission/world/DetonatorWantedLevel.h"
#include "mission/world/PedestrianController.h"
#include "mission/world/hana_On.h"
#include "mission/world/one_star.h"
#include "mission/world/phys_sphere_scr.h"
#include "mission/world/robo_spawn.h"
#include "shell/StoredKeys.h"

namespace mission_world_testing {
namespace {

/// A pedestrian controller that records when it is switched off and on.
struct RecordingPedestrian : PedestrianController {
    // Times are engine seconds. The controller's start counts as the first enabledAt entry, so
    // recoveries begin at index 1.
    std::vector<double> disabledAt, enabledAt;
    void onEnable() override { enabledAt.push_back(engine::Time::time()); }
    void onDisable() override { disabledAt.push_back(engine::Time::time()); }
};

/// Records the order in which watched objects are shown.
struct ShownLog : engine::Component {
    std::vector<std::string>* log = nullptr;
    void onEnable() override {
        if (log) log->push_back(node()->name());
    }
};

// Speed starts at 1.5 so that a test can tell an untouched walker from a panicked one, whose Speed
// becomes 50. An empty result from compile() is taken as success.
engine::anim::ControllerPtr walkerAnimation() {
    auto c = std::make_shared<engine::anim::AnimatorController>();
    c->parameters.push_back({"Speed", engine::anim::AnimatorParameterType::Float, 1.5f});
    c->states.push_back({});
    c->states.back().name = "Walk";
    EXPECT_TRUE(c->compile().empty());
    return c;
}

class WantedLevel : public WorldFixture {
protected:
    struct Pedestrian {
        engine::Node* root = nullptr;
        RecordingPedestrian* controller = nullptr;
        hana_On* timer = nullptr;
        engine::anim::Animator* animator = nullptr;
    };

    /// A walking person as the traffic subsystem builds one: controller on, panic timer off.
    Pedestrian pedestrian(const glm::vec3& at, const std::string& tag = "Pedestrians") {
        Pedestrian p;
        p.root = body("Walker", at, tag);
        p.controller = p.root->addComponent<RecordingPedestrian>();
        p.timer = p.root->addComponent<hana_On>();
        // Switched off before a frame runs, so the 6 s countdown starts when a scan enables the
        // timer and not at creation.
        p.timer->setEnabled(false);
        p.animator = p.root->addComponent<engine::anim::Animator>();
        p.animator->setController(walkerAnimation());
        return p;
    }

    phys_sphere_scr* sphere(const glm::vec3& at, float radius = 5.0f) {
        auto* s = node("Sphere", at)->addComponent<phys_sphere_scr>();
        s->radius = radius;
        s->star_one = hidden("StarOne");
        s->star_four = hidden("StarFour");
        s->helicopter = hidden("Helicopter");
        return s;
    }

    /// A trigger volume that watches for trouble, as the player's robot carries.
    void troubleTrigger(const glm::vec3& at) {
        engine::Node* n = node("Trigger", at);
        n->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        auto* box = n->addComponent<engine::BoxCollider>();
        box->setSize(glm::vec3(2.0f));
        box->setIsTrigger(true);
        n->addComponent<colision_detect>();
    }

    int onetime() { return h_.store().getInt(keys::kOnetime, 0); }
};

TEST_F(WantedLevel, TouchingTroubleRaisesTheFirstStarOnlyInModeThree) {
    struct Case {
        int mode;
        const char* tag;
        bool star;
    };
    const Case cases[] = {
        {3, "Untagged", true},     {3, "TrafficCar", true}, {3, "Pedestrians", true},
        {3, "Player", false},      {3, "Enemy", false},     {1, "TrafficCar", false},
        {2, "Pedestrians", false}, {4, "Untagged", false},  {0, "TrafficCar", false},
    };
    const engine::log::Level before = engine::log::level();
    // The tag is logged at Debug, so the level is lowered for these cases and put back at the end,
    // since the setting is global.
    engine::log::setLevel(engine::log::Level::Debug);
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + ", tag " + c.tag);
        // The star is static and stays raised, so without this reset the fourth case, Player,
        // would still see the star of the third.
        colision_detect::resetStarForTests();
        h_.store().setInt(keys::kMode, c.mode);
        engine::log::Capture capture;
        troubleTrigger(glm::vec3(x, 0.0f, 0.0f));
        body("Other", glm::vec3(x + 0.5f, 0.0f, 0.0f), c.tag);
        frames(3);
        EXPECT_EQ(colision_detect::star_Active, c.star);
        EXPECT_EQ(capture.count(engine::log::Level::Debug, c.tag), 1) << "the touched object's tag is logged";
        // Earlier triggers and bodies stay in the scene; 50 units keep them out of reach of the
        // next pair.
        x += 50.0f;
    }
    engine::log::setLevel(before);
}

TEST_F(WantedLevel, TheFirstStarStaysOnceRaised) {
    h_.store().setInt(keys::kMode, 3);
    troubleTrigger(glm::vec3(0.0f));
    engine::Node* car = body("Car", glm::vec3(0.5f, 0.0f, 0.0f), "TrafficCar");
    frames(3);
    ASSERT_TRUE(colision_detect::star_Active);
    // Leaving, a mode change and a new scene clear nothing.
    car->setPosition(glm::vec3(30.0f, 0.0f, 0.0f));
    h_.store().setInt(keys::kMode, 1);
    h_.runtime().activate(std::make_unique<engine::Scene>("Later"));
    frames(3);
    EXPECT_TRUE(colision_detect::star_Active);
}

TEST_F(WantedLevel, TheSphereShowsTheFirstStarAndPanicsPedestriansOnlyOnceTheStarIsDue) {
    struct Case {
        const char* what;
        bool star;
        const char* tag;
        bool inside;
        bool starShown;
        bool panics;
    };
    // The third case shows that the star indicator waits for a collider in the sphere even when
    // star_Active is set. In the fourth a car inside brings up the indicator, but panic goes by
    // the Pedestrians tag and not by the presence of a controller.
    const Case cases[] = {
        {"a pedestrian before the star", false, "Pedestrians", true, false, false},
        {"a pedestrian with the star", true, "Pedestrians", true, true, true},
        {"a pedestrian outside, nothing inside", true, "Pedestrians", false, false, false},
        {"a traffic car with a controller", true, "TrafficCar", true, true, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        colision_detect::star_Active = c.star;
        phys_sphere_scr* s = sphere(glm::vec3(x, 0.0f, 0.0f));
        Pedestrian p = pedestrian(glm::vec3(x + (c.inside ? 1.0f : 20.0f), 0.0f, 0.0f), c.tag);
        frames(2);
        EXPECT_EQ(s->star_one->activeSelf(), c.starShown);
        EXPECT_EQ(p.controller->enabled(), !c.panics);
        EXPECT_EQ(p.timer->enabled(), c.panics);
        EXPECT_FLOAT_EQ(p.animator->getFloat("Speed"), c.panics ? 50.0f : 1.5f);
        EXPECT_FALSE(s->star_four->activeSelf());
        s->node()->destroy();
        frames(1);
        // Pedestrians of earlier cases are left standing, at least 80 units from the next sphere,
        // so they cannot trip its scan.
        x += 100.0f;
    }
}

TEST_F(WantedLevel, TheFourthStarRisesOnceAtTheFirstStepWithAColliderAfterAnEnemyFell) {
    struct Case {
        int stored;
        bool raised;
        int storedAfter;
    };
    // A stored 1 means the fourth star is due, and the scan moves it to 2 to mark it as done.
    // Values 0 and 2 stay unchanged.
    const Case cases[] = {{1, true, 2}, {2, false, 2}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Onetime " + std::to_string(c.stored));
        h_.store().setInt(keys::kOnetime, c.stored);
        phys_sphere_scr* s = sphere(glm::vec3(0.0f));
        frames(5);  // an empty sphere raises nothing
        EXPECT_FALSE(s->star_four->activeSelf());
        EXPECT_EQ(onetime(), c.stored);

        engine::Node* visitor = body("Visitor", glm::vec3(1.0f, 0.0f, 0.0f));
        // Two colliders enter the same scan; counting up once per collider would leave 3 where the
        // first case expects 2.
        body("SecondVisitor", glm::vec3(-1.0f, 0.0f, 0.0f));
        frames(1);
        EXPECT_EQ(s->star_four->activeSelf(), c.raised);
        EXPECT_EQ(s->helicopter->activeSelf(), c.raised);
        EXPECT_EQ(onetime(), c.storedAfter);
        EXPECT_FALSE(s->star_one->activeSelf()) << "the fourth star needs no first star";

        // Once: later scans leave the star as they find it.
        s->star_four->setActive(false);
        // The star was hidden by hand to make a second rise visible: were a scan to show it again,
        // the check after these frames would fail.
        frames(5);
        EXPECT_FALSE(s->star_four->activeSelf());
        s->node()->destroy();
        // Both visitors must go, or the next case's sphere would not be empty when its first five
        // frames check that nothing rises.
        visitor->destroy();
        scene_->find("SecondVisitor")->destroy();
        frames(1);
    }
}

TEST_F(WantedLevel, PanickedPedestriansCalmDownAfterSixSecondsAndPanicAgainWhileInside) {
    colision_detect::star_Active = true;
    sphere(glm::vec3(0.0f));
    Pedestrian stays = pedestrian(glm::vec3(1.0f, 0.0f, 0.0f));
    Pedestrian leaves = pedestrian(glm::vec3(-1.0f, 0.0f, 0.0f));
    frames(2);
    ASSERT_EQ(stays.controller->disabledAt.size(), 1u);
    ASSERT_EQ(leaves.controller->disabledAt.size(), 1u);
    const double panicAt = stays.controller->disabledAt[0];
    seconds(3.0f);
    // Three seconds in, the timer is still running. Leaving the sphere does not cut it short: this
    // pedestrian recovers at 6 s like the other.
    leaves.root->setPosition(glm::vec3(-30.0f, 0.0f, 0.0f));
    // This lies past the second recovery near 12 s and well before a third near 18 s, which fixes
    // the counts expected below.
    seconds(9.6f);  // to 12.6 s after the panic

    const double frame = 1.0 / 60.0;
    // Stays inside: back on after 6 s, off again at the next physics step, for another 6 s.
    ASSERT_EQ(stays.controller->enabledAt.size(), 3u);  // at its start, then at each recovery
    EXPECT_NEAR(stays.controller->enabledAt[1] - panicAt, 6.0, 2 * frame);
    // The allowance doubles to 4 frames because the second period starts from a recovery and a new
    // panic that may themselves be late.
    EXPECT_NEAR(stays.controller->enabledAt[2] - panicAt, 12.0, 4 * frame);
    ASSERT_EQ(stays.controller->disabledAt.size(), 3u);
    EXPECT_NEAR(stays.controller->disabledAt[1] - stays.controller->enabledAt[1], 0.0, 2 * frame);
    EXPECT_FALSE(stays.controller->enabled());
    EXPECT_TRUE(stays.timer->enabled());
    // Left the sphere: calm since its one recovery.
    ASSERT_EQ(leaves.controller->enabledAt.size(), 2u);
    EXPECT_NEAR(leaves.controller->enabledAt[1] - panicAt, 6.0, 2 * frame);
    EXPECT_EQ(leaves.controller->disabledAt.size(), 1u);
    EXPECT_TRUE(leaves.controller->enabled());
    EXPECT_FALSE(leaves.timer->enabled());
}

TEST_F(WantedLevel, ADisabledPanicTimerDropsItsRecovery) {
    Pedestrian p = pedestrian(glm::vec3(0.0f));
    // No sphere exists here, so the test does by hand what a scan does: controller off, timer on.
    p.controller->setEnabled(false);
    p.timer->setEnabled(true);
    seconds(2.0f);
    p.timer->setEnabled(false);
    // Two seconds with the timer on and five with it off make 7 s, so a countdown that outlived
    // the disabling would have recovered the controller by now.
    seconds(5.0f);
    EXPECT_FALSE(p.controller->enabled());
    // Enabled again, it waits its full 6 s from then.
    p.timer->setEnabled(true);
    // Had the first 2 s been kept, recovery would come after 4 s more. Still off at 5.9 s and on
    // at 6.1 s pins the wait to a full 6 s.
    seconds(5.9f);
    EXPECT_FALSE(p.controller->enabled());
    seconds(0.2f);
    EXPECT_TRUE(p.controller->enabled());
    EXPECT_FALSE(p.timer->enabled());
}

TEST_F(WantedLevel, TouchingATrafficCarInModeThreeShowsTheFirstStarAndBringsThePolice) {
    h_.store().setInt(keys::kMode, 3);
    phys_sphere_scr* s = sphere(glm::vec3(0.0f), 30.0f);
    engine::Node* police = hidden("PoliceCar");
    // one_star sits on the hidden indicator itself, so it acts once the indicator is shown. The
    // chain under test runs from the touch, through star_Active and the sphere scan, to the
    // indicator and then police_cr.
    s->star_one->addComponent<one_star>()->police_cr = police;
    troubleTrigger(glm::vec3(0.0f));
    frames(5);
    EXPECT_FALSE(s->star_one->activeSelf());
    EXPECT_FALSE(police->activeSelf());

    body("Car", glm::vec3(0.5f, 0.0f, 0.0f), "TrafficCar");
    frames(3);
    EXPECT_TRUE(s->star_one->activeSelf());
    EXPECT_TRUE(police->activeSelf());
}

TEST_F(WantedLevel, TheLastStartedSphereIsTheInstanceUntilItGoes) {
    phys_sphere_scr* first = sphere(glm::vec3(0.0f));
    frames(1);
    EXPECT_EQ(phys_sphere_scr::instance(h_.runtime()), first);
    phys_sphere_scr* second = sphere(glm::vec3(50.0f, 0.0f, 0.0f));
    frames(1);
    EXPECT_EQ(phys_sphere_scr::instance(h_.runtime()), second);
    second->node()->destroy();
    frames(1);
    // The first sphere still exists, yet it does not take over again: the instance is null once
    // the second has gone.
    EXPECT_EQ(phys_sphere_scr::instance(h_.runtime()), nullptr);
}

class DetonatorActions : public WorldFixture {
protected:
    DetonatorActions() {
        engine::Node* n = node("Blast");
        detonator_ = n->addComponent<Halden::Skirmish::Detonator>();
        // The actions sit on the Detonator's own node because they look for it there; the stars
        // and enemies they show are the Detonator's fields.
        actions_ = n->addComponent<DetonatorWantedLevel>();
        detonator_->star_two = watched("StarTwo");
        detonator_->enemy_one = watched("EnemyOne");
        detonator_->enemy_two = watched("EnemyTwo");
        detonator_->star_three = watched("StarThree");
        detonator_->star_five = watched("StarFive");
    }
    engine::Node* watched(const std::string& name) {
        // Hidden before ShownLog is added, so attaching the component records nothing and shown_
        // begins empty.
        engine::Node* n = hidden(name);
        n->addComponent<ShownLog>()->log = &shown_;
        return n;
    }

    Halden::Skirmish::Detonator* detonator_ = nullptr;
    DetonatorWantedLevel* actions_ = nullptr;
    std::vector<std::string> shown_;
};

TEST_F(DetonatorActions, EachActionShowsItsStarsAndEnemiesInOrder) {
    actions_->mode_three();
    EXPECT_EQ(shown_, (std::vector<std::string>{"StarTwo", "EnemyOne", "EnemyTwo"}));
    shown_.clear();
    actions_->five_star();
    EXPECT_EQ(shown_, std::vector<std::string>{"StarFive"});
    shown_.clear();
    actions_->three_star();  // no robot spawner in this level: the star alone
    EXPECT_EQ(shown_, std::vector<std::string>{"StarThree"});
}

TEST_F(DetonatorActions, TheThirdStarSendsARobotFromTheSpawner) {
    // The spawner's TemplateRef points at this object, so it has to outlive the invoke below.
    engine::Template robot;
    auto* spawner = node("RobotSpawner")->addComponent<robo_spawn>();
    spawner->robo = bareTemplate(robot, "EnemyRobot");
    spawner->_robo_ai_spawn = node("RobotSpawn", glm::vec3(4.0f, 0.0f, -2.0f));
    // The detonator is given no pointer to the spawner; three_star depends on this lookup, which
    // must work before a frame has run.
    ASSERT_EQ(robo_spawn::instance(h_.runtime()), spawner);

    detonator_->onDetonated.add(actions_, &DetonatorWantedLevel::three_star);
    detonator_->onDetonated.invoke();
    EXPECT_EQ(shown_, std::vector<std::string>{"StarThree"});
    ASSERT_EQ(countRoots("EnemyRobot"), 1);
    EXPECT_EQ(scene_->find("EnemyRobot")->position(), glm::vec3(4.0f, 0.0f, -2.0f));
}

TEST_F(DetonatorActions, WithoutADetonatorBesideItAnActionSaysSoAndDoesNothing) {
    // The node Blast does have a Detonator with watched objects; an empty shown_ proves that the
    // action does not reach for one on another node.
    auto* lone = node("Lone")->addComponent<DetonatorWantedLevel>();
    engine::log::Capture capture;
    lone->mode_three();
    EXPECT_EQ(
        capture.count(engine::log::Level::Error, "DetonatorWantedLevel at /Lone: no Detonator on this node"),
        1);
    EXPECT_TRUE(shown_.empty());
}

}  // namespace
}  // namespace mission_world_testing
