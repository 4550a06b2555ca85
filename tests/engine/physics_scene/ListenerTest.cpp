// Contact events are collected only for colliders with a listener (a component whose class overrides a
// collision or trigger hook) on their node or their body's node, and listeners that come and go at run
// time are followed.

#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"
#include "engine/content/Schema.h"

namespace engine::testing {
namespace {

struct HitCounter : Component {
    int enters = 0;
    int stays = 0;
    void onCollisionEnter(const Collision&) override { ++enters; }
    void onCollisionStay(const Collision&) override { ++stays; }
    static void describe(Schema<HitCounter>&) {}
};

struct ZoneWatcher : Component {
    int exits = 0;
    void onTriggerExit(Collider&) override { ++exits; }
    static void describe(Schema<ZoneWatcher>&) {}
};

// Busy every frame, but deaf to contacts.
struct Spinner : Component {
    void update() override { node()->setEulerAngles({0, 1, 0}); }
    static void describe(Schema<Spinner>&) {}
};

struct ContactListeners : PhysicsScene {
    ContactListeners() {
        TypeRegistry& r = TypeRegistry::instance();
        r.registerComponent<HitCounter>("HitCounter");
        r.registerComponent<ZoneWatcher>("ZoneWatcher");
        r.registerComponent<Spinner>("Spinner");
    }
    std::size_t collected() { return physics().world().stats().eventManifolds; }
};

TEST_F(ContactListeners, RegistrationKnowsWhichClassesHaveContactHooks) {
    const TypeRegistry& r = TypeRegistry::instance();
    const struct {
        const char* name;
        bool hooks;
    } cases[] = {{"HitCounter", true}, {"ZoneWatcher", true},  {"Spinner", false},
                 {"Rigidbody", false}, {"BoxCollider", false}, {"SphereCollider", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeInfo* type = r.find(c.name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->contactHooks, c.hooks);
    }
}

TEST_F(ContactListeners, ListenersAddedDisabledAndDestroyedAtRunTimeAreFollowed) {
    ground();
    Node* b = ball("Ball", {0, 0.5f, 0});
    b->addComponent<Spinner>();
    seconds(0.5f);
    // Resting on the ground, and nobody listens: nothing is collected.
    ASSERT_GT(physics().world().stats().manifolds, 0u);
    EXPECT_EQ(collected(), 0u);
    EXPECT_TRUE(physics().world().collisionEvents().empty());

    auto* counter = b->addComponent<HitCounter>();
    frames(3);
    EXPECT_EQ(counter->enters, 1);  // the contact it joined
    EXPECT_EQ(counter->stays, 2);
    EXPECT_EQ(collected(), 1u);

    counter->setEnabled(false);
    frames(2);
    EXPECT_EQ(collected(), 0u);
    counter->setEnabled(true);
    frames(2);
    EXPECT_EQ(counter->enters, 2);
    EXPECT_EQ(collected(), 1u);

    // Destroyed at the end of the frame: the next step brings the pair's Exit, then nothing.
    counter->destroy();
    frames(2);
    ASSERT_EQ(physics().world().collisionEvents().size(), 1u);
    EXPECT_EQ(physics().world().collisionEvents()[0].phase, physics::ContactPhase::Exit);
    frames(1);
    EXPECT_EQ(collected(), 0u);
    EXPECT_TRUE(physics().world().collisionEvents().empty());
}

TEST_F(ContactListeners, ListenerOnTheBodyNodeHearsItsChildColliders) {
    ground();
    Node* tank = node("Tank", {0, 0.5f, 0});
    tank->addComponent<Rigidbody>();
    Node* hull = node("Hull", {0, 0, 0}, tank);
    hull->addComponent<SphereCollider>()->setRadius(0.5f);
    seconds(0.3f);
    EXPECT_EQ(collected(), 0u);

    auto* counter = tank->addComponent<HitCounter>();
    frames(2);
    EXPECT_EQ(counter->enters, 1);

    // The whole body switched off and on: its colliders leave and come back, still heard.
    tank->setActive(false);
    frames(1);
    tank->setActive(true);
    frames(3);
    EXPECT_EQ(counter->enters, 2);
    EXPECT_EQ(collected(), 1u);

    // A listener on the collider's node alone also counts once the body one is gone.
    auto* own = hull->addComponent<HitCounter>();
    counter->destroy();
    frames(3);
    EXPECT_EQ(own->enters, 0);  // the pair went on being collected
    EXPECT_EQ(own->stays, 3);
    EXPECT_EQ(collected(), 1u);
}

TEST_F(ContactListeners, TriggerHooksCountAsListeners) {
    Node* zone = node("Zone", {0, 0, 0});
    auto* box = zone->addComponent<BoxCollider>();
    box->setSize({2, 2, 2});
    box->setIsTrigger(true);
    auto* watcher = zone->addComponent<ZoneWatcher>();
    Node* probe = ball("Probe", {-3, 0, 0}, 0.25f);
    auto* rb = probe->getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({5, 0, 0});
    seconds(2.0f);
    EXPECT_EQ(watcher->exits, 1);
}

}  // namespace
}  // namespace engine::testing
