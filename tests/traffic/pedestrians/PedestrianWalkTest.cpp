/*
 * Puts walkers into a small street with a shop, a road and one signalled crossing, steps the scene
 * and checks where they go and which mood they are in. Most tests set the density to -1 before the
 * first step, so that only the person they place is there; the slot from spawnAt() then leads to
 * that person's position, mood and node. Panic takes two things: a danger point given to the
 * manager and the person's controller switched off. The density tests let the street fill itself
 * and compare head counts and state hashes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StreetFixture.h"
#include "combat/beams/BeamController.h"
#include "combat/projectiles/CollisionScanner.h"
#include "engine/nav/Crowd.h"
#include "engine/physics/scene/Physics.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/Rigidbody.h"
#include "traffic/pedestrians/PedestrianController.h"

namespace traffic::pedestrians {
namespace {

using testing::insideShop;
using testing::kCrossingHalfWidth;
using testing::onRoad;
using testing::Street;

constexpr float kMargin = 0.3f;  // a walker's edge may brush the crossing's paint

// Compares on the ground plane only, so the height of the walker does not matter. With the goal at
// (20, -10), a walker at (19.4, -9.5) is about 0.78 m away and has arrived.
bool arrived(const glm::vec3& p, const glm::vec3& goal) {
    return glm::length(glm::vec2(p.x - goal.x, p.z - goal.z)) < 1.0f;
}

TEST(PedestrianWalk, CrossesTheRoadOnlyOnTheCrossingAndMarksItInUse) {
    Street street;
    street.manager().density = -1;
    // The straight way from the start to this goal would pass the middle of the road at x -5,
    // while the crossing is centred on x 0, so the walker has to make a detour to use it.
    const glm::vec3 goal(20.0f, 0.0f, -10.0f);
    const int slot = street.manager().spawnAt({-20.0f, 0.0f, 6.0f}, goal);
    ASSERT_GE(slot, 0);
    bool crossed = false;
    bool seenInUse = false;
    float worstOffCrossing = 0.0f;
    // The condition also does the measuring: it is evaluated as the scene runs, so it samples the
    // walker all along the way and not just at the end.
    const bool reached = street.harness().runUntil(
        [&] {
            const glm::vec3 p = street.positionOf(slot);
            if (onRoad(p)) {
                worstOffCrossing = std::max(worstOffCrossing, std::abs(p.x));
                crossed = true;
                seenInUse = seenInUse || street.manager().crossingInUse(0);
            }
            return arrived(p, goal);
        },
        90.0f);
    EXPECT_TRUE(reached) << "stopped at " << street.positionOf(slot).x << ", " << street.positionOf(slot).z;
    EXPECT_TRUE(crossed);
    EXPECT_LE(worstOffCrossing, kCrossingHalfWidth + kMargin) << "walked the road beside the crossing";
    EXPECT_TRUE(seenInUse);
    // The walker has left the road by now, so the crossing must be released again, or it would
    // count as in use for good.
    EXPECT_FALSE(street.manager().crossingInUse(0));
    EXPECT_FALSE(street.manager().crossingInUse(7));  // no such crossing
}

TEST(PedestrianWalk, WaitsAtTheKerbWhileTheCrossingShowsDontWalkAndCrossesOnWalk) {
    Street street;
    street.manager().density = -1;
    street.signal().walk = false;
    const glm::vec3 goal(2.0f, 0.0f, -9.0f);
    const int slot = street.manager().spawnAt({-2.0f, 0.0f, 6.5f}, goal);
    ASSERT_GE(slot, 0);
    bool waited = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        street.harness().step();
        const glm::vec3 p = street.positionOf(slot);
        ASSERT_FALSE(onRoad(p)) << "stepped onto the road on red at frame " << frame << ": " << p.z;
        // Remembers that the mood was seen at some point; the check after the loop also wants the
        // walker to be waiting still after 20 seconds.
        waited = waited || street.manager().moodOf(slot) == Mood::Waiting;
    }
    EXPECT_TRUE(waited);
    EXPECT_EQ(street.manager().moodOf(slot), Mood::Waiting);
    // The walker starts at z 6.5, so ending between 4 and 6 means that it walked at least half a
    // metre towards the road and stopped before it.
    EXPECT_GT(street.positionOf(slot).z, 4.0f);
    EXPECT_LT(street.positionOf(slot).z, 6.0f) << "waits at the kerb, not where it started";

    street.signal().walk = true;
    EXPECT_TRUE(street.harness().runUntil([&] { return arrived(street.positionOf(slot), goal); }, 30.0f));
}

TEST(PedestrianPanic, RunsAwayFromTheDangerAlongTheMeshAndWalksOnWhenCalm) {
    Street street;
    street.manager().density = -1;
    // Danger on the road in front of the shop: straight away from it is the shop's wall.
    const glm::vec3 danger(0.0f, 0.0f, 2.0f);
    street.manager().setDanger(danger);
    const glm::vec3 start(0.0f, 0.0f, 6.0f);
    const int slot = street.manager().spawnAt(start, {-20.0f, 0.0f, 6.0f});
    ASSERT_GE(slot, 0);
    auto* controller = street.manager().person(slot)->getComponent<PedestrianController>();
    ASSERT_NE(controller, nullptr);
    // Switching the controller off is what starts the panic; the danger point only tells the
    // person what to run from. Switching it on again below ends it.
    controller->setEnabled(false);
    float fastest = 0.0f;
    glm::vec3 last = street.positionOf(slot);
    for (int frame = 0; frame < 60 * 4; ++frame) {
        street.harness().step();
        const glm::vec3 p = street.positionOf(slot);
        ASSERT_FALSE(insideShop(p)) << "ran into the shop at " << p.x << ", " << p.z;
        // The crossing counts as road too, so running over it is allowed and only the road on
        // either side of it fails the test.
        ASSERT_FALSE(onRoad(p) && std::abs(p.x) > kCrossingHalfWidth + kMargin) << "ran onto the road";
        glm::vec3 onMesh;
        ASSERT_TRUE(street.nav().nearestPoint(engine::nav::AgentKind::Pedestrian, p, onMesh));
        EXPECT_LT(glm::length(onMesh - p), 0.2f) << "left the mesh at " << p.x << ", " << p.z;
        // Speed is taken from the distance covered in one frame, so a short burst is enough; at 60
        // frames a second, 3 m/s is 5 cm per frame.
        fastest = std::max(fastest, glm::length(p - last) / street.harness().frameTime());
        last = p;
    }
    EXPECT_EQ(street.manager().moodOf(slot), Mood::Panicking);
    // The start is 4 m from the danger, so after four seconds the person must be more than 12 m
    // away from it.
    EXPECT_GT(glm::length(street.positionOf(slot) - danger), glm::length(start - danger) + 8.0f);
    EXPECT_GT(fastest, 3.0f) << "runs, not walks";

    controller->setEnabled(true);
    street.harness().advance(2.0f);
    EXPECT_EQ(street.manager().moodOf(slot), Mood::Walking);
    const glm::vec3 a = street.positionOf(slot);
    // Thirty steps are half a second, hence the division by 0.5. Staying below 2 m/s means moving
    // less than 1 m in that time.
    street.harness().step(30);
    EXPECT_LT(glm::length(street.positionOf(slot) - a) / 0.5f, 2.0f) << "back at walking pace";
}

TEST(PedestrianShots, TheShotsMaskPassesPeopleThatARayOfAllLayersFinds) {
    Street street;
    street.manager().density = -1;
    const int slot = street.manager().spawnAt({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -10.0f});
    ASSERT_GE(slot, 0);
    street.harness().step(3);
    engine::Node* person = street.manager().person(slot);
    EXPECT_TRUE(person->compareTag("Pedestrians"));
    // The ray starts 5 m to the side and 1 m up and is 10 m long, so it passes right through the
    // person and ends 5 m beyond.
    const glm::vec3 from = person->position() + glm::vec3(-5.0f, 1.0f, 0.0f);
    const glm::vec3 along(1.0f, 0.0f, 0.0f);
    std::vector<engine::RaycastHit> hits;
    // Reads the shared list of hits, so each raycast has to replace what the one before it left
    // there: the first one leaves the person in it.
    const auto hitsPerson = [&] {
        for (const engine::RaycastHit& h : hits)
            if (h.collider && h.collider->node() == person) return true;
        return false;
    };
    // The person is there for what looks for it (the panic sphere, the wanted-level trigger)...
    engine::Physics::RaycastAll(from, along, 10.0f, hits, engine::Physics::kAllLayers,
                                engine::QueryTriggerInteraction::Collide);
    // This has to hold first. If the ray missed the person altogether, the checks with the shot
    // masks would pass without proving anything.
    ASSERT_TRUE(hitsPerson());
    // ...and not for a bullet's scanner or a beam, whatever they do with triggers.
    for (const engine::physics::LayerMask shotMask :
         {Halden::Skirmish::CollisionScanner{}.hitMask, Halden::Skirmish::BeamController{}.hitMask}) {
        // Both trigger modes are tried with each mask, so it must be the layer mask that lets the
        // shot through, not the treatment of triggers.
        for (auto triggers :
             {engine::QueryTriggerInteraction::Collide, engine::QueryTriggerInteraction::Ignore}) {
            engine::Physics::RaycastAll(from, along, 10.0f, hits, shotMask, triggers);
            EXPECT_FALSE(hitsPerson());
        }
    }
}

TEST(PedestrianBumps, AMechWalkingIntoAPersonPushesItAsideOrKnocksItDownAndItGetsUp) {
    struct Case {
        float mechSpeed;
        bool knockedDown;
    };
    for (const Case c : {Case{1.5f, false}, Case{7.0f, true}}) {
        SCOPED_TRACE(c.mechSpeed);
        Street street;
        street.manager().density = -1;
        const glm::vec3 at(0.0f, 0.0f, -12.0f);
        const int slot = street.manager().spawnAt(at, at);
        ASSERT_GE(slot, 0);
        engine::Node* mech = street.scene().createRoot("Mech");
        mech->setLocalPosition({-6.0f, 3.2f, -12.0f});
        auto* body = mech->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        body->setDrag(0.0f);
        auto* capsule = mech->addComponent<engine::CapsuleCollider>();
        capsule->setRadius(1.0f);
        capsule->setHeight(6.0f);
        street.harness().step();
        body->setVelocity({c.mechSpeed, 0.0f, 0.0f});
        bool wentDown = false;
        float aside = 0.0f;
        // Time for 8 m at the mech's speed plus one second: 380 frames at 1.5 m/s and 129 at 7
        // m/s. From x -6 that carries it beyond the person at x 0 in both cases.
        for (int frame = 0; frame < 60 * 8 / c.mechSpeed + 60; ++frame) {
            // Set again each frame so that bumping into the person cannot slow the mech, which
            // would blur the difference between the two speeds.
            body->setVelocity({c.mechSpeed, 0.0f, 0.0f});
            street.harness().step();
            wentDown = wentDown || street.manager().moodOf(slot) == Mood::Down;
            // The mech moves along x, so only movement along z takes the person out of its way.
            // More than 1 m is more than the mech's radius.
            aside = std::max(aside, std::abs(street.positionOf(slot).z - at.z));
        }
        EXPECT_GT(mech->position().x, 1.5f) << "the mech went past";
        EXPECT_GT(aside, 1.0f) << "out of the mech's way";
        EXPECT_EQ(wentDown, c.knockedDown);
        street.harness().advance(4.0f);
        EXPECT_EQ(street.manager().moodOf(slot), Mood::Walking) << "up again";
    }
}

TEST(PedestrianDensity, SameSeedSamePeopleAndTheLevelStaysAtItsDensity) {
    const auto run = [](std::uint64_t seed) {
        Street street(seed, 16);
        street.harness().advance(20.0f);
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
        // cannot be used in a lambda that returns the hash.
        EXPECT_EQ(street.manager().activeCount(), 16);
        return street.manager().stateHash();
    };
    const std::uint64_t first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

}  // namespace
}  // namespace traffic::pedestrians

namespace traffic::pedestrians {
namespace {

// The crowd belongs to the street's navigation and outlives the switched-off level, so agents left
// in it would go on taking up room there. The count must fall to 0 and then come back to exactly
// 12, with nobody lost or added twice.
TEST(PedestrianDensity, ALevelSwitchedOffTakesItsPeopleOutOfTheSharedCrowdAndBringsThemBack) {
    testing::Street street(engine::Random::kDefaultSeed, 12);
    street.harness().step(2);
    ASSERT_EQ(street.manager().activeCount(), 12);
    EXPECT_EQ(street.nav().pedestrianCrowd().count(), 12);
    engine::Node* level = street.manager().node();
    level->setActive(false);
    street.harness().step();
    EXPECT_EQ(street.nav().pedestrianCrowd().count(), 0);
    level->setActive(true);
    street.harness().step(2);
    EXPECT_EQ(street.manager().activeCount(), 12);
    EXPECT_EQ(street.nav().pedestrianCrowd().count(), 12);
}

}  // namespace
}  // namespace traffic::pedestrians
