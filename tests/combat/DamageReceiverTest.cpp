/*
 * Checks how a damage receiver on a robot's part passes hits to a health pool and how the pool's
 * state acts back on the part's colliders. The fixture builds a root with the pool and a child
 * with two spheres and the receiver, then runs one frame so that the receiver can start and
 * collect its colliders. Tests send hits or collisions in at the receiver, or destroy and restore
 * the pool, and read the health, the colliders and a journal of on and off events. Anything added
 * later needs a frame of its own before it takes part.
 */
#include <gtest/gtest.h>

#include "engine/physics/scene/Collision.h"

#include "combat/DamageReceiver.h"
#include "combat/Damageable.h"
#include "combat/HealthType.h"
#include "engine/physics/scene/Rigidbody.h"
#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

using Journal = std::vector<std::string>;

class DamageReceiverTest : public CombatFixture {
protected:
    // The spheres reach from -3 to -1 and from 1 to 3 on the x axis. The order in which they are
    // added matters, as it decides which comes first in the receiver's list and so which wins a
    // tie.
    DamageReceiverTest() {
        mech_ = root("Mech");
        pool_ = mech_->addComponent<Damageable>();
        part_ = mech_->createChild("Arm");
        c1_ = sphere(part_, 1.0f, {-2, 0, 0});
        c2_ = sphere(part_, 1.0f, {2, 0, 0});
        receiver_ = part_->addComponent<DamageReceiver>();
        // Bound through the field before the first frame. Once the receiver has started, the tests
        // change pools with SetDamageable, which also moves the collider switching.
        receiver_->damageable = engine::Ref<Damageable>(pool_);
        receiver_->onActivated.connect([this] { journal_.push_back("on"); });
        receiver_->onDeactivated.connect([this] { journal_.push_back("off"); });
        frame();
    }
    // The hit has no modifier type and no source, so the pool loses exactly the given amount.
    void hit(float amount) { receiver_->Damage(amount, {}, nullptr, nullptr); }

    engine::Node* mech_ = nullptr;
    engine::Node* part_ = nullptr;
    Damageable* pool_ = nullptr;
    engine::SphereCollider* c1_ = nullptr;
    engine::SphereCollider* c2_ = nullptr;
    DamageReceiver* receiver_ = nullptr;
};

TEST_F(DamageReceiverTest, StartCollectsCollidersAndFindsTheRoot) {
    ASSERT_EQ(receiver_->Colliders().size(), 2u);
    EXPECT_EQ(receiver_->Colliders()[0].get(), c1_);
    EXPECT_EQ(receiver_->RootTransform(), mech_);  // no body: the topmost ancestor

    // A collider belonging to a body: the body's node is the root, not the topmost ancestor.
    engine::Node* body = mech_->createChild("Body");
    // Kinematic, so that gravity does not move the body during the frame that starts the new
    // receiver.
    body->addComponent<engine::Rigidbody>()->setIsKinematic(true);
    engine::Node* bodyPart = body->createChild("Turret");
    sphere(bodyPart, 0.5f);
    auto* r = bodyPart->addComponent<DamageReceiver>();
    frame();
    EXPECT_EQ(r->RootTransform(), body);
}

TEST_F(DamageReceiverTest, EveryHitIsAnnouncedAndForwardedToThePool) {
    int announced = 0;
    receiver_->onDamaged.connect([&](float, glm::vec3, HealthModifierType*, engine::Node*) { ++announced; });
    hit(30);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 70.0f);
    // Blocks damage but not healing: the second hit leaves the health at 70, and the 10 healed
    // below bring it to 80.
    pool_->SetDamageable(false);
    hit(30);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 70.0f);
    EXPECT_EQ(announced, 2);  // also when the pool ignores it
    receiver_->Heal(10, {}, nullptr, nullptr);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 80.0f);
}

TEST_F(DamageReceiverTest, CollidersAreOffExactlyWhileThePoolIsDestroyed) {
    hit(100);
    EXPECT_FALSE(c1_->enabled());
    EXPECT_FALSE(c2_->enabled());
    pool_->Restore(true);
    EXPECT_TRUE(c1_->enabled());
    EXPECT_TRUE(c2_->enabled());
    // One entry for each change of state, although two colliders were switched each time.
    EXPECT_EQ(journal_, (Journal{"off", "on"}));

    // Without the switch, destruction leaves the colliders alone.
    auto* loose = mech_->createChild("Loose")->addComponent<DamageReceiver>();
    // Added before the frame, so the receiver finds it when it starts. Otherwise it would stay
    // enabled simply for not being in the list.
    auto* looseCollider = sphere(loose->node(), 0.5f);
    loose->disableCollidersOnDamageableDestroyed = false;
    loose->SetDamageable(pool_);
    frame();
    pool_->Destroy();
    EXPECT_TRUE(looseCollider->enabled());
}

TEST_F(DamageReceiverTest, RebindingMovesHitsAndColliderSwitchingToTheNewPool) {
    auto* other = root("Shield")->addComponent<Damageable>();
    receiver_->SetDamageable(other);
    hit(40);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 100.0f);
    EXPECT_FLOAT_EQ(other->CurrentHealth(), 60.0f);
    // Destroying the old pool must have no effect here, so rebinding has to drop its events as
    // well as redirect the hits.
    pool_->Destroy();
    EXPECT_TRUE(c1_->enabled());  // the old pool no longer switches them
    other->Destroy();
    EXPECT_FALSE(c1_->enabled());
    EXPECT_EQ(journal_, (Journal{"off"}));

    // Rebinding after the bound pool is gone, and unbinding, are safe.
    other->node()->destroy();
    // Lets the destruction finish, so the next rebinding starts from a pool that no longer exists.
    frame();
    receiver_->SetDamageable(pool_);
    receiver_->SetDamageable(nullptr);
    EXPECT_EQ(receiver_->HealthType(), nullptr);
    hit(10);
    // Still 100, although this pool was destroyed above: Destroy does not lower the health, and
    // the last hit had no pool to go to.
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 100.0f);
}

TEST_F(DamageReceiverTest, HealthTypeIsTheBoundPools) {
    HealthType armor;
    // Set after the receiver was bound, so the receiver has to ask the pool at the time of the
    // call and cannot rely on a copy made when binding.
    pool_->healthType = &armor;
    EXPECT_EQ(receiver_->HealthType(), &armor);
}

TEST_F(DamageReceiverTest, ClosestPointIsTheNearestColliderAndTheEarlierOnATie) {
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-4f; };
    // The right sphere has its centre at 2 and a radius of 1, so the point of its surface nearest
    // to x = 10 is at 3.
    EXPECT_PRED2(near, receiver_->GetClosestPoint({10, 0, 0}), glm::vec3(3, 0, 0));
    EXPECT_PRED2(near, receiver_->GetClosestPoint({-10, 0, 0}), glm::vec3(-3, 0, 0));
    // Equal distance to both spheres: the first collider's point.
    const glm::vec3 onFirst = glm::vec3(-2, 0, 0) + glm::normalize(glm::vec3(2, 5, 0));
    // Both centres are about 5.39 away and both surfaces about 4.39. The first sphere wins, with a
    // point near (-1.63, 0.93, 0).
    EXPECT_PRED2(near, receiver_->GetClosestPoint({0, 5, 0}), onFirst);

    part_->setPosition({0, 0, 7});
    // A new child sits at its parent's position, so the receiver without colliders stands at (0,
    // 0, 7) and returns exactly that, wherever the query point is.
    auto* bare = part_->createChild("Bare")->addComponent<DamageReceiver>();
    frame();
    EXPECT_EQ(bare->GetClosestPoint({100, 0, 0}), glm::vec3(0, 0, 7));  // no colliders: its own position
}

TEST_F(DamageReceiverTest, CollisionIsRelayedOnceWhenItTouchesTheReceiver) {
    auto* stranger = sphere(root("Rock"), 0.5f);
    int relayed = 0;
    receiver_->onCollision.connect([&](const engine::Collision&) { ++relayed; });
    const engine::ContactPoint points[] = {{.point = {0, 0, 0}}, {.point = {0, 1, 0}}, {.point = {0, 2, 0}}};
    // The collision is built by hand, so no physics step is involved. At a speed of 4 each contact
    // costs 10 health, and three contacts take 100 down to 70, while the event is relayed once for
    // the whole collision.
    receiver_->OnCollision({.thisCollider = c2_, .relativeVelocity = {0, 0, 4}, .contacts = points});
    EXPECT_EQ(relayed, 1);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 100.0f - 3 * 10.0f);  // every contact of the collision hits

    // Has contacts, but the collider is not one of the receiver's own. The next call is the
    // opposite case, its own collider without contacts, and neither may be relayed.
    receiver_->OnCollision({.thisCollider = stranger, .relativeVelocity = {0, 0, 4}, .contacts = points});
    receiver_->OnCollision({.thisCollider = c1_, .relativeVelocity = {0, 0, 4}, .contacts = {}});  // an exit
    EXPECT_EQ(relayed, 1);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
