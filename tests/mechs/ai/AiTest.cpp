#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MechFixture.h"
#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "combat/agents/GameAgent.h"
#include "combat/triggerables/TriggerablesManager.h"
#include "engine/core/Random.h"
#include "engine/nav/NavigationService.h"
#include "mechs/MechController.h"
#include "mechs/ai/AIController.h"
#include "mechs/ai/CombatZone.h"
#include "mechs/ai/CoverPoint.h"
#include "mechs/ai/PatrolRoute.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::testing {
namespace {

using Mechs::AIController;

/// A selector whose selection the test sets.
class FixedSelector : public Radar::TargetSelector {
public:
    void update() override {}
    // Passing null clears the selection, which is how a test makes the AI lose its target.
    void pick(Radar::Trackable* t) { selectedTarget = engine::Ref<Radar::Trackable>(t); }
};

class AiTest : public MechFixture {
protected:
    /// A mech at the origin facing +z with a vehicle, a selector, a triggerables manager, a
    /// damageable, and an AI pilot walking `waypoints`.
    void build(const std::vector<glm::vec3>& waypoints) {
        motor_ = mech<MechController>({0.0f, 0.0f, 0.0f});
        engine::Node* root = motor_->node();
        vehicle_ = root->addComponent<Vehicle>();
        selector_ = root->createChild("Radar")->addComponent<FixedSelector>();
        triggers_ = root->addComponent<TriggerablesManager>();
        triggers_->AddTriggerGroup();
        hull_ = root->addComponent<Damageable>();
        engine::Node* routeNode = node("Route", glm::vec3(0.0f));
        route_ = routeNode->addComponent<PatrolRoute>();
        for (const glm::vec3& p : waypoints)
            route_->waypoints.emplace_back(node("Waypoint", p, routeNode));
        engine::Node* pilotNode = node("Pilot", glm::vec3(0.0f));
        ai_ = pilotNode->createChild("AI")->addComponent<AIController>();
        pilot_ = pilotNode->addComponent<GameAgent>();
        pilot_->isPlayer = false;
        ai_->patrolRoute = engine::Ref<PatrolRoute>(route_);
        frames(1);
        pilot_->EnterVehicle(vehicle_);
        // A fatal assertion here returns from build only, not from the calling test, which would
        // then run on with an unbound AI.
        ASSERT_TRUE(ai_->Initialized());
    }
    /// A target `degrees` off the mech's facing, `distance` away, at torso height.
    Radar::Trackable* target(float degrees, float distance = 60.0f) {
        // Angle 0 is +z and positive angles turn towards +x: 150 degrees at 60 gives x = 30, z =
        // -52, which is behind the mech.
        const float r = glm::radians(degrees);
        engine::Node* n = node("Target", {std::sin(r) * distance, 3.0f, std::cos(r) * distance});
        auto* t = n->addComponent<Radar::Trackable>();
        t->trackingBounds.size = glm::vec3(2.0f);
        return t;
    }

    // Borrowed pointers to components that live on scene nodes. They are null until build runs,
    // and a second build overwrites them.
    MechController* motor_ = nullptr;
    Vehicle* vehicle_ = nullptr;
    FixedSelector* selector_ = nullptr;
    TriggerablesManager* triggers_ = nullptr;
    Damageable* hull_ = nullptr;
    PatrolRoute* route_ = nullptr;
    GameAgent* pilot_ = nullptr;
    AIController* ai_ = nullptr;
};

TEST_F(AiTest, PatrolsItsWaypointsAndWrapsToTheFirst) {
    build({{0.0f, 0.0f, 12.0f}, {12.0f, 0.0f, 12.0f}});
    EXPECT_EQ(ai_->waypointIndex, 0);
    const bool reachedFirst = [&] {
        for (int i = 0; i < 500 && ai_->waypointIndex == 0; ++i)
            frames(1);
        return ai_->waypointIndex == 1;
    }();
    ASSERT_TRUE(reachedFirst);
    EXPECT_LT(glm::distance(motor_->node()->position(), glm::vec3(0, 0, 12)), 3.0f);
    for (int i = 0; i < 500 && ai_->waypointIndex == 1; ++i)
        frames(1);
    EXPECT_EQ(ai_->waypointIndex, 0);
    EXPECT_LT(glm::distance(motor_->node()->position(), glm::vec3(12, 0, 12)), 3.0f);
    EXPECT_FALSE(ai_->isCombat);
    // It never runs: reversing is always set.
    EXPECT_TRUE(motor_->Reversing());
    EXPECT_FALSE(triggers_->IsTriggering(0));
}

// A wall across the way to the first waypoint: the mech walks round it along the mesh instead of
// pressing against it; a waypoint inside a building counts as reached beside it.
TEST_F(AiTest, PatrolWalksRoundAWallAndStopsBesideAWaypointInsideABuilding) {
    engine::NavigationService* nav = rt_.addService(std::make_unique<engine::NavigationService>());
    const glm::vec3 wallMin(-8.0f, 0.0f, 9.0f);
    const glm::vec3 wallMax(8.0f, 4.0f, 11.0f);
    box("Wall", (wallMin + wallMax) * 0.5f, wallMax - wallMin);
    box("Building", {30.0f, 5.0f, 20.0f}, {10.0f, 10.0f, 10.0f});
    build({{0.0f, 0.0f, 20.0f}, {30.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 20.0f}});
    ASSERT_NE(nav->mesh(engine::nav::AgentKind::Mech), nullptr)
        << nav->lastError(engine::nav::AgentKind::Mech);
    bool enteredWall = false;
    for (int i = 0; i < 3000 && ai_->waypointIndex < 2; ++i) {
        frames(1);
        const glm::vec3 p = motor_->node()->position();
        enteredWall |= p.x > wallMin.x && p.x < wallMax.x && p.z > wallMin.z && p.z < wallMax.z;
    }
    EXPECT_EQ(ai_->waypointIndex, 2);
    EXPECT_FALSE(enteredWall);
}

TEST_F(AiTest, EngagesATargetInsideItsConeAfterTheDelayOnly) {
    struct Case {
        float degrees;
        bool engages;
    };
    // The two angles bracket the edge of the engagement cone, which lies between 40 and 50
    // degrees.
    for (const Case c : {Case{40.0f, true}, Case{50.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        build({{0.0f, 0.0f, 200.0f}});
        selector_->pick(target(c.degrees));
        frames(20);  // 0.4 s: still in the engagement delay
        EXPECT_FALSE(ai_->isCombat);
        EXPECT_EQ(ai_->combatDelayed, c.engages);
        frames(10);
        EXPECT_EQ(ai_->isCombat, c.engages);
        // A fresh scene keeps the first case's mech and target out of the second. It starts empty,
        // so the ground has to be laid again before build runs.
        scene_ = &rt_.activate(std::make_unique<engine::Scene>("Next"));
        plane("Ground", glm::vec3(0.0f));
    }
}

TEST_F(AiTest, AHitStartsCombatAtAnyAngleAndLaterHitsChangeNothing) {
    build({{0.0f, 0.0f, 200.0f}});
    selector_->pick(target(150.0f));
    frames(5);
    EXPECT_FALSE(ai_->combatDelayed);
    hull_->Damage(1.0f, glm::vec3(0.0f), nullptr, nullptr);
    EXPECT_TRUE(ai_->combatDelayed);
    frames(10);
    hull_->Damage(1.0f, glm::vec3(0.0f), nullptr, nullptr);  // during the delay
    // Frames since the first hit come to 26, or 0.52 s, but only 16, or 0.32 s, since the second.
    // A delay restarted by the second hit would still be running here.
    frames(16);
    EXPECT_TRUE(ai_->isCombat);
    const float phaseStart = ai_->combatStateStartTime;
    hull_->Damage(1.0f, glm::vec3(0.0f), nullptr, nullptr);  // in combat
    EXPECT_FALSE(ai_->combatDelayed);
    EXPECT_EQ(ai_->combatStateStartTime, phaseStart);
}

TEST_F(AiTest, FiresOnlyWhileAttackingAndAimedThenEvadesToAFlank) {
    build({{0.0f, 0.0f, 200.0f}});
    Radar::Trackable* t = target(0.0f);
    selector_->pick(t);
    frames(30);
    ASSERT_TRUE(ai_->isCombat);
    EXPECT_TRUE(ai_->attacking);
    EXPECT_TRUE(triggers_->IsTriggering(0));
    // The flank point: 50 back towards the mech and 50 to the side of the target.
    const glm::vec3 a = t->node()->position();
    // With the target at z = 60 the flank point is about x = 50 or -50, z = 10, and its distance
    // to the target is the diagonal of a 50 by 50 square, near 70.7.
    const glm::vec3 move = ai_->moveTargetPosition;
    EXPECT_NEAR(glm::distance(glm::vec2(move.x, move.z), glm::vec2(a.x, a.z)), 50.0f * std::sqrt(2.0f), 2.0f);
    EXPECT_NEAR(std::fabs(move.x), 50.0f, 2.0f);
    frames(30);  // past the 0.5 s attacking phase
    EXPECT_FALSE(ai_->attacking);
    EXPECT_FALSE(triggers_->IsTriggering(0));
    EXPECT_FLOAT_EQ(ai_->nextCombatTime, ai_->evadeTime);
    // Losing the target ends combat on the next frame.
    selector_->pick(nullptr);
    frames(1);
    EXPECT_FALSE(ai_->isCombat);
}

TEST_F(AiTest, FiresAtCloseTargetsTooAimedFromTheTorsoNotTheFeet) {
    // Each distance with the first flank move to either side.
    for (const float distance : {8.0f, 12.0f, 20.0f, 60.0f}) {
        for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(::testing::Message() << distance << " m, seed " << seed);
            engine::Random::seed(seed);
            build({{0.0f, 0.0f, 200.0f}});
            selector_->pick(target(0.0f, distance));
            frames(27);  // past the engagement delay
            ASSERT_TRUE(ai_->isCombat);
            int firing = 0;
            for (int i = 0; i < 40 && ai_->attacking; ++i) {
                frames(1);
                firing += triggers_->IsTriggering(0) ? 1 : 0;
            }
            EXPECT_GT(firing, 5);
            scene_ = &rt_.activate(std::make_unique<engine::Scene>("Next"));
            plane("Ground", glm::vec3(0.0f));
        }
    }
}

TEST_F(AiTest, HoldsFireWhileTheTorsoPointsAway) {
    build({{0.0f, 0.0f, 200.0f}});
    selector_->pick(target(150.0f));
    // The hit is what starts combat, as 150 degrees is outside the cone. The 26 frames after it,
    // 0.52 s, outlast the delay.
    hull_->Damage(1.0f, glm::vec3(0.0f), nullptr, nullptr);
    frames(26);
    ASSERT_TRUE(ai_->isCombat);
    // Both states are asserted first, so a silent trigger comes from the aim and not from the
    // delay or an evade phase.
    ASSERT_TRUE(ai_->attacking);
    // The torso has only begun to turn towards a target behind it.
    EXPECT_FALSE(triggers_->IsTriggering(0));
}

TEST_F(AiTest, CombatMovesStayInsideTheCombatZone) {
    build({{0.0f, 0.0f, 200.0f}});
    engine::Node* zoneNode = node("Zone", {0.0f, 0.0f, 30.0f});
    auto* zone = zoneNode->addComponent<CombatZone>();
    // Centred on z = 30, the zone spans x from -20 to 20 and z from 20 to 40.
    zone->bounds.size = glm::vec3(40.0f, 10.0f, 20.0f);
    ai_->combatZone = engine::Ref<CombatZone>(zone);
    selector_->pick(target(0.0f));
    for (int i = 0; i < 20; ++i) {
        engine::Random::seed(static_cast<std::uint64_t>(i));
        ai_->GetNewCombatMoveTarget();
        const glm::vec3 p = ai_->moveTargetPosition;
        EXPECT_NEAR(std::fabs(p.x), 20.0f, 1e-3f);  // the flank lies 50 to a side: clamped to the edge
        EXPECT_NEAR(p.z, 20.0f, 1e-3f);             // 50 back from the target at 60: clamped to 30 - 10
    }
}

TEST(CombatZoneTest, ClampsEachLocalAxisAboutTheZoneOrigin) {
    engine::Runtime rt;
    engine::Scene& scene = rt.activate(std::make_unique<engine::Scene>("Zone"));
    engine::Node* n = scene.createRoot("Zone");
    n->setLocalPosition({100.0f, 0.0f, 0.0f});
    n->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto* zone = n->addComponent<CombatZone>();
    // Were the centre applied, the offset of 50 on local x would move the allowed z range to
    // -55..-45, and the first case would not come back unchanged.
    zone->bounds.center = glm::vec3(50.0f, 0.0f, 0.0f);  // not applied
    // Half sizes are 5, 2 and 10. After the quarter turn the zone covers world x from 90 to 110, y
    // from -2 to 2 and z from -5 to 5.
    zone->bounds.size = glm::vec3(10.0f, 4.0f, 20.0f);
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // The zone's local x is world -z and its local z is world x.
    const std::vector<Case> cases{
        {{100.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}},   {{103.0f, 1.0f, -4.0f}, {103.0f, 1.0f, -4.0f}},
        {{150.0f, 9.0f, 0.0f}, {110.0f, 2.0f, 0.0f}},   {{100.0f, 0.0f, 30.0f}, {100.0f, 0.0f, 5.0f}},
        {{0.0f, -9.0f, -30.0f}, {90.0f, -2.0f, -5.0f}},
    };
    for (const Case& c : cases) {
        // For (150, 9, 0) the offset from the zone is 50 along local z and 9 up, cut to 10 and 2,
        // which gives (110, 2, 0).
        const glm::vec3 got = zone->ClampToBounds(c.in, glm::vec3(0.0f));
        EXPECT_NEAR(glm::distance(got, c.out), 0.0f, 1e-3f) << got.x << " " << got.y << " " << got.z;
    }
}

TEST_F(AiTest, WithoutAMotorOrTorsoTheInputStaysInactive) {
    engine::Node* bare = node("Bare", glm::vec3(0.0f));
    Vehicle* v = bare->addComponent<Vehicle>();
    engine::Node* pilotNode = node("Pilot", glm::vec3(0.0f));
    AIController* ai = pilotNode->addComponent<AIController>();
    GameAgent* agent = pilotNode->addComponent<GameAgent>();
    frames(1);
    agent->EnterVehicle(v);
    EXPECT_FALSE(ai->Initialized());
    frames(3);  // no per-frame step runs on an uninitialised input
}

// A building east of the mech and a threat to the south-east that sees the mech in the open.
class CoverTest : public AiTest {
protected:
    static constexpr glm::vec3 kBuildingMin{10.0f, 0.0f, -4.0f};
    static constexpr glm::vec3 kBuildingMax{18.0f, 10.0f, 4.0f};
    static constexpr glm::vec3 kThreat{40.0f, 3.0f, -30.0f};

    engine::NavigationService* cityWithOneBuilding() {
        engine::NavigationService* nav = rt_.addService(std::make_unique<engine::NavigationService>());
        box("Building", (kBuildingMin + kBuildingMax) * 0.5f, kBuildingMax - kBuildingMin);
        return nav;
    }
    /// Whether the straight line from the threat to `p` passes through the building's footprint.
    static bool behindBuilding(const glm::vec3& p) {
        for (int i = 0; i <= 200; ++i) {
            const glm::vec3 q = glm::mix(kThreat, p, static_cast<float>(i) / 200.0f);
            if (q.x > kBuildingMin.x && q.x < kBuildingMax.x && q.z > kBuildingMin.z && q.z < kBuildingMax.z)
                return true;
        }
        return false;
    }
    static float flat(const glm::vec3& a, const glm::vec3& b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
};

TEST_F(CoverTest, FindsTheNearestPointBehindABuildingAwayFromTheThreat) {
    engine::NavigationService* nav = cityWithOneBuilding();
    frames(1);
    ASSERT_NE(nav->mesh(engine::nav::AgentKind::Mech), nullptr)
        << nav->lastError(engine::nav::AgentKind::Mech);
    const glm::vec3 self(0.0f);
    ASSERT_FALSE(behindBuilding(self));
    const std::optional<glm::vec3> cover = Mechs::findCoverPoint(*nav, self, kThreat);
    ASSERT_TRUE(cover.has_value());
    EXPECT_TRUE(behindBuilding(*cover)) << cover->x << " " << cover->z;
    EXPECT_LE(flat(*cover, self), 24.5f);
    EXPECT_GT(flat(*cover, kThreat), flat(self, kThreat) - 3.5f);
    // Already hidden: it stays where it is.
    const glm::vec3 hidden(4.0f, 0.0f, 8.0f);
    ASSERT_TRUE(behindBuilding(hidden));
    const std::optional<glm::vec3> stay = Mechs::findCoverPoint(*nav, hidden, kThreat);
    ASSERT_TRUE(stay.has_value());
    EXPECT_LT(flat(*stay, hidden), 1e-3f);
    // Far from the building there is nothing to hide behind.
    EXPECT_FALSE(Mechs::findCoverPoint(*nav, {-80.0f, 0.0f, -80.0f}, {-80.0f, 3.0f, -130.0f}).has_value());
}

TEST_F(CoverTest, AHurtMechBreaksOffToCoverAndAHealthyOneFlanks) {
    for (const bool hurt : {true, false}) {
        SCOPED_TRACE(hurt ? "hurt" : "healthy");
        cityWithOneBuilding();
        build({{0.0f, 0.0f, 200.0f}});
        ai_->hardHitFraction = 2.0f;  // no jumps: this case is about where it walks
        Radar::Trackable* t = target(0.0f);
        t->node()->setPosition(kThreat);
        selector_->pick(t);
        hull_->Damage(hurt ? 70.0f : 20.0f, glm::vec3(0.0f), nullptr, nullptr);
        frames(30);
        ASSERT_TRUE(ai_->isCombat);
        EXPECT_EQ(ai_->TakingCover(), hurt);
        EXPECT_EQ(behindBuilding(ai_->moveTargetPosition), hurt)
            << ai_->moveTargetPosition.x << " " << ai_->moveTargetPosition.z;
        if (hurt) {
            seconds(3.5f);
            EXPECT_TRUE(behindBuilding(motor_->node()->position())) << "it walked into cover";
            seconds(1.0f);  // the cover window has closed: back to flanking
            EXPECT_FALSE(ai_->TakingCover());
        }
        scene_ = &rt_.activate(std::make_unique<engine::Scene>("Next"));
        plane("Ground", glm::vec3(0.0f));
    }
}

TEST_F(AiTest, AHardHitOrABurstMakesItJumpAndFlyOnceUntilTheCooldownEnds) {
    build({{0.0f, 0.0f, 200.0f}});
    selector_->pick(target(0.0f));
    frames(30);
    hull_->Damage(5.0f, glm::vec3(0.0f), nullptr, nullptr);  // under 8 % of the part: a graze
    frames(2);
    EXPECT_FALSE(motor_->Jumping());
    hull_->Damage(10.0f, glm::vec3(0.0f), nullptr, nullptr);
    frames(2);
    EXPECT_TRUE(motor_->Jumping());
    bool flew = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        flew |= motor_->Jetpacking();
    }
    EXPECT_TRUE(flew);
    EXPECT_FALSE(motor_->Jetpacking()) << "the jetpack burns for jetpackSeconds only";
    for (int i = 0; i < 200 && !motor_->Grounded(); ++i)
        frames(1);
    ASSERT_TRUE(motor_->Grounded());
    hull_->Damage(10.0f, glm::vec3(0.0f), nullptr, nullptr);  // within the cooldown
    frames(2);
    EXPECT_FALSE(motor_->Jumping());
    seconds(ai_->jumpCooldown);
    // Small rounds a second apart never add up; a burst of them within a second does.
    for (int i = 0; i < 3; ++i) {
        hull_->Damage(3.0f, glm::vec3(0.0f), nullptr, nullptr);
        seconds(1.1f);
    }
    EXPECT_FALSE(motor_->Jumping());
    for (int i = 0; i < 3; ++i) {
        hull_->Damage(3.0f, glm::vec3(0.0f), nullptr, nullptr);
        frames(2);
    }
    EXPECT_TRUE(motor_->Jumping());
}

}  // namespace
}  // namespace Halden::Skirmish::testing
namespace Halden::Skirmish::testing {}
