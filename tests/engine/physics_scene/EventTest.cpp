// Collision and trigger hooks through components: what they carry, who receives them (the collider's node
// and its body's node), exits when things are switched off, changes made inside the hooks, and run-time
// switches between trigger and solid.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsSceneFixture.h"

namespace engine::testing {
namespace {

using ContactHooks = PhysicsScene;

// Builds small scenes, runs them in fixed steps and compares what Recorder components logged with
// what the motion must produce. Each test attaches its recorders before the contact happens, calls
// seconds() or frames() so the hooks fire, and only then reads counts, transitions and first
// entries. After a change to a collider, body or node, further frames run before the log is read
// again. The tests that loop over a table of cases share one runtime per test, so each round
// destroys its objects and runs a frame before the next begins.
TEST_F(ContactHooks, BodyPassingThroughATriggerEntersAndExitsOnceOnBothNodes) {
    Node* zone = node("Zone", {0, 0, 0});
    auto* zoneBox = zone->addComponent<BoxCollider>();
    zoneBox->setSize({2, 2, 2});
    zoneBox->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<Recorder>();

    // The body's node and its collider's child node each carry a recorder.
    Node* probe = node("Probe", {-5, 0, 0});
    auto* rb = probe->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    auto* bodyLog = probe->addComponent<Recorder>();
    Node* shape = node("Shape", {0, 0, 0}, probe);
    auto* sphere = shape->addComponent<SphereCollider>();
    sphere->setRadius(0.25f);
    auto* shapeLog = shape->addComponent<Recorder>();
    rb->setVelocity({5, 0, 0});

    seconds(3.0f);
    const std::vector<std::string> once = {"triggerEnter", "triggerExit"};
    // These must be fatal assertions: first() returns null for a kind that was never logged, and
    // the lines below dereference it.
    ASSERT_EQ(zoneLog->transitions(), once);
    ASSERT_EQ(bodyLog->transitions(), once);
    ASSERT_EQ(shapeLog->transitions(), once);
    EXPECT_EQ(zoneLog->first("triggerEnter")->other.get(), sphere);
    EXPECT_EQ(shapeLog->first("triggerEnter")->other.get(), zoneBox);
    EXPECT_EQ(bodyLog->first("triggerExit")->other.get(), zoneBox);
    // Inside for about (2 + 0.5) m at 5 m/s.
    EXPECT_NEAR(zoneLog->count("triggerStay"), 24, 2);
    // The sphere overlaps the zone from x = -1.25 to 1.25, which is 0.5 s or 25 steps. The first
    // is the Enter, leaving about 24 Stays, and the body's node must hear as many as the zone.
    EXPECT_EQ(bodyLog->count("triggerStay"), zoneLog->count("triggerStay"));
    const auto enterStep = zoneLog->first("triggerEnter")->step;
    const auto exitStep = zoneLog->first("triggerExit")->step;
    EXPECT_LT(enterStep, exitStep);
}

TEST_F(ContactHooks, CollisionEnterStayExitCarryTheOtherSideAndTheContacts) {
    Node* g = ground();
    auto* groundLog = g->addComponent<Recorder>();
    Node* b = ball("Ball", {0, 2, 0});
    auto* ballLog = b->addComponent<Recorder>();
    auto* rb = b->getComponent<Rigidbody>();
    auto* sphere = b->getComponent<SphereCollider>();
    auto* groundBox = g->getComponent<BoxCollider>();

    seconds(1.5f);
    ASSERT_EQ(ballLog->count("collisionEnter"), 1);
    ASSERT_EQ(groundLog->count("collisionEnter"), 1);
    // The ball's underside starts 1.5 m above the ground, so it lands at about 5.42 m/s. Gravity
    // adds roughly 0.2 m/s per step, which the 0.3 tolerance absorbs.
    const float impact = std::sqrt(2.0f * 9.81f * 1.5f);

    // Both entry references point into the recorders' vectors, so they are used up before frames()
    // runs again and lets those vectors grow.
    const Recorder::Entry& seenByBall = *ballLog->first("collisionEnter");
    EXPECT_EQ(seenByBall.other.get(), groundBox);
    // Null because the ground has a collider but no Rigidbody.
    EXPECT_EQ(seenByBall.otherBody.get(), nullptr);
    EXPECT_EQ(seenByBall.self.get(), sphere);
    EXPECT_EQ(seenByBall.selfBody.get(), rb);
    EXPECT_NEAR(seenByBall.relativeVelocity.y, impact, 0.3f);  // the ground rushing up at the ball
    ASSERT_FALSE(seenByBall.contacts.empty());
    for (const ContactPoint& p : seenByBall.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    }
    EXPECT_GT(seenByBall.impulse.y, 0.0f);

    const Recorder::Entry& seenByGround = *groundLog->first("collisionEnter");
    EXPECT_EQ(seenByGround.other.get(), sphere);
    EXPECT_EQ(seenByGround.otherBody.get(), rb);
    EXPECT_EQ(seenByGround.self.get(), groundBox);
    // The ground's entry mirrors the ball's: relative velocity, normal and impulse all change sign
    // with the side that receives the hook.
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -impact, 0.3f);
    EXPECT_NEAR(seenByGround.contacts.at(0).normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seenByGround.impulse.y, 0.0f);
    EXPECT_GT(ballLog->count("collisionStay"), 5);

    // Without gravity the resting ball stays at y = 10 after the move, so the last check can be
    // tight.
    rb->setUseGravity(false);
    rb->setPosition({0, 10, 0});
    const int stays = ballLog->count("collisionStay");
    frames(5);
    EXPECT_EQ(ballLog->count("collisionExit"), 1);
    EXPECT_EQ(groundLog->count("collisionExit"), 1);
    EXPECT_EQ(ballLog->count("collisionStay"), stays);
    EXPECT_TRUE(ballLog->first("collisionExit")->contacts.empty());
    EXPECT_NEAR(b->position().y, 10.0f, 1e-4f);
}

TEST_F(ContactHooks, SwitchingOffATouchingObjectDeliversExitToWhatRemains) {
    struct Case {
        const char* name;
        std::function<void(Node&)> switchOff;
        bool ballHearsExit;  // the ball's own recorder is still active and enabled
        bool colliderGone;   // the ground sees a null collider
    };
    // Disabling one component leaves the ball's recorder enabled, so it hears the Exit.
    // Deactivating or destroying the node silences that recorder too, and only destruction leaves
    // the ground with a null collider.
    const Case cases[] = {
        {"collider disabled", [](Node& n) { n.getComponent<SphereCollider>()->setEnabled(false); }, true,
         false},
        {"rigidbody disabled", [](Node& n) { n.getComponent<Rigidbody>()->setEnabled(false); }, true, false},
        {"node deactivated", [](Node& n) { n.setActive(false); }, false, false},
        {"node destroyed", [](Node& n) { n.destroy(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* g = ground();
        auto* groundLog = g->addComponent<Recorder>();
        // Held through Ref because the destroy case frees the node: the handles then test false,
        // where a raw pointer would dangle.
        const Ref<Node> b(ball("Ball", {0, 0.6f, 0}));
        const Ref<Recorder> ballLog(b->addComponent<Recorder>());
        // The ball starts 0.1 m above the ground and touches down after about 0.14 s, so the pair
        // is well in contact by the end.
        seconds(0.5f);
        ASSERT_EQ(groundLog->count("collisionEnter"), 1);

        c.switchOff(*b);
        frames(3);
        ASSERT_EQ(groundLog->count("collisionExit"), 1);
        EXPECT_EQ(groundLog->first("collisionExit")->otherMissing, c.colliderGone);
        EXPECT_EQ(bool(b), !c.colliderGone);
        if (ballLog) {
            EXPECT_EQ(ballLog->count("collisionExit"), c.ballHearsExit ? 1 : 0);
        }
        const int stays = groundLog->count("collisionStay");
        frames(3);
        EXPECT_EQ(groundLog->count("collisionStay"), stays);

        // The next round puts a new ground in the same place, so this one has to be gone first.
        g->destroy();
        if (b) b->destroy();
        frames(1);
    }
}

TEST_F(ContactHooks, ChangingTheSceneInsideCollisionHooksIsSafe) {
    struct Case {
        const char* name;
        std::function<void(Runtime&, Node&)> onHit;  // applied to the other side's node
    };
    const Case cases[] = {
        {"destroy", [](Runtime&, Node& n) { n.destroy(); }},
        {"deactivate", [](Runtime&, Node& n) { n.setActive(false); }},
        {"destroy and free at once",
         [](Runtime& rt, Node& n) {
             n.destroy();
             // Frees the node while the step's collision hooks are still being delivered, instead
             // of leaving that for later.
             rt.flushDestroys();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* g = ground();
        auto* groundLog = g->addComponent<Recorder>();
        groundLog->onEnter = [&](Recorder&, const Collision& hit) {
            if (Node* other = hit.node()) c.onHit(runtime(), *other);
        };
        // Five balls land in the same step, and each switches its own collider off in its own hook
        // (when it still gets to run after the ground's).
        std::vector<Ref<Node>> balls;
        // Centres at x = -4, -2, 0, 2 and 4 keep balls of diameter 1 apart, so each touches only
        // the ground, and equal heights make them land together.
        for (int i = 0; i < 5; ++i) {
            Node* b = ball("Ball" + std::to_string(i), {static_cast<float>(i) * 2.0f - 4.0f, 1.0f, 0});
            b->addComponent<Recorder>()->onEnter = [&](Recorder& self, const Collision&) {
                self.node()->getComponent<SphereCollider>()->setEnabled(false);
            };
            balls.emplace_back(b);
        }
        seconds(1.0f);
        // Removing one ball in its hook must not lose the events still due for the others.
        EXPECT_EQ(groundLog->count("collisionEnter"), 5);
        for (const Ref<Node>& b : balls)
            EXPECT_TRUE(!b || !b->activeInHierarchy());
        // The ground has no body, so only its collider may remain in the physics world.
        EXPECT_EQ(physics().bodyCount(), 0u);
        EXPECT_EQ(physics().colliderCount(), 1u);
        g->destroy();
        for (const Ref<Node>& b : balls) {
            if (b) b->destroy();
        }
        frames(1);
    }
}

TEST_F(ContactHooks, SwitchingIsTriggerAtRunTimeTakesEffectForTheNextStep) {
    Node* slab = node("Slab", {0, 0, 0});
    auto* slabBox = slab->addComponent<BoxCollider>();
    slabBox->setSize({4, 0.2f, 4});
    slabBox->setIsTrigger(true);
    Node* b = ball("Ball", {0, 2, 0}, 0.25f);
    auto* ballLog = b->addComponent<Recorder>();
    auto* rb = b->getComponent<Rigidbody>();

    seconds(1.5f);  // falls through the trigger
    ASSERT_EQ(ballLog->transitions(), (std::vector<std::string>{"triggerEnter", "triggerExit"}));
    EXPECT_LT(b->position().y, -2.0f);

    slabBox->setIsTrigger(false);
    // Velocity is reset along with position, since 1.5 s of free fall has left the ball moving at
    // nearly 15 m/s.
    rb->setPosition({0, 2, 0});
    rb->setVelocity({0, 0, 0});
    seconds(1.5f);  // lands on it now
    EXPECT_EQ(ballLog->count("collisionEnter"), 1);
    // The slab's top is at y = 0.1 and the radius is 0.25, so the ball rests with its centre at
    // 0.35.
    EXPECT_NEAR(b->position().y, 0.35f, 0.03f);

    slabBox->setIsTrigger(true);
    frames(1);
    EXPECT_EQ(ballLog->count("collisionExit"), 1);
    // The resting ball must start falling again without a push, now that nothing solid holds it
    // up.
    seconds(0.5f);
    EXPECT_LT(b->position().y, 0.0f);
}

}  // namespace
}  // namespace engine::testing
