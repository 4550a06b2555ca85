// Pooled shots over real headless physics: they hit the nearest thing that is not their own
// vehicle, never pass through a thin wall whatever the frame rate, and go back to their pool.

#include "ShotRange.h"

#include "combat/projectiles/DeactivateAfterLifetime.h"
#include "combat/projectiles/Detonator.h"

namespace Halden::Skirmish::testing {
namespace {

// Fires pooled bullets at box walls and checks what they hit and in what state they return for
// reuse. Each frame physics moves the shot, and its scanner tests the stretch from the last
// scanned position to the current one, skipping the owner's root. The range records the reported
// colliders in a list that the tests read after advancing time.
TEST(Projectile, HitsTheNearestTargetAndNeverItsOwnVehicle) {
    ShotRange r;
    engine::BoxCollider* near = r.wall("Near", 12.0f);
    r.wall("Far", 20.0f);
    r.fire(r.tmpl("projectiles/bullet"));  // starts inside the shooter's own box
    r.h.advance(0.5f);
    ASSERT_EQ(r.hits.size(), 1u) << "one report, then the scanner stays silent";
    EXPECT_EQ(r.hits[0], near);
}

TEST(Projectile, AFastShotDoesNotTunnelThroughAThinWallAtAnyFrameRate) {
    for (const float frameTime : {1.0f / 20.0f, 1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        ShotRange r(frameTime);
        engine::BoxCollider* thin = r.wall("Thin", 33.3f, 0.05f);
        engine::Node* shot = r.fire(r.tmpl("projectiles/bullet"));
        // This replaces the launch velocity. At 45 m per frame the shot is on one side of the wall
        // at 33.3 m in one frame and beyond it in the next. Even at 144 fps it moves 6.25 m per
        // frame against a thickness of 0.05 m, so only a scan along the path can find the wall.
        shot->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 900});  // 45 m per frame at 20 fps
        r.h.advance(0.3f);
        ASSERT_EQ(r.hits.size(), 1u) << "frame time " << frameTime;
        EXPECT_EQ(r.hits[0], thin) << "frame time " << frameTime;
    }
}

TEST(Projectile, AShotThatHitsNothingReturnsToItsPoolAfterItsLifetime) {
    ShotRange r;
    const engine::TemplateRef bullet = r.tmpl("projectiles/bullet");
    engine::Node* shot = r.fire(bullet);
    const float lifeTime = shot->getComponent<DeactivateAfterLifetime>()->lifeTime;
    // The checks lie 0.1 s before and 0.1 s after the end of the lifetime, which is read from the
    // copy itself.
    r.h.advance(lifeTime - 0.1f);
    EXPECT_TRUE(shot->activeSelf());
    r.h.advance(0.2f);
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_TRUE(r.hits.empty());
    EXPECT_EQ(r.fire(bullet), shot) << "the free copy is reused";
}

TEST(Projectile, AReusedShotStartsClean) {
    ShotRange r;
    r.wall("Target", 10.0f);
    const engine::TemplateRef bullet = r.tmpl("projectiles/bullet");
    engine::Node* shot = r.fire(bullet);
    r.h.advance(0.3f);
    ASSERT_EQ(r.hits.size(), 1u);
    auto* scanner = shot->getComponent<CollisionScanner>();
    EXPECT_TRUE(scanner->disabled);
    // Switching the node off frees the copy at once; otherwise the next request could be served by
    // a different one.
    shot->setActive(false);

    // Fired again by another vehicle from somewhere else, aimed away from the wall.
    engine::Node* other = r.scene.createRoot("Other");
    other->setPosition({0, 0, 30});
    // A quarter turn about the Y axis points the forward direction from +Z to +X.
    other->setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    engine::Node* again = r.pools->Get(bullet, other->position(), other->rotation(), nullptr);
    ASSERT_EQ(again, shot);
    again->getComponent<Projectile>()->SetSenderRootTransform(other);
    // These checks run before any step, so the state left by the first flight must be wiped by the
    // switch-on itself. A scanner still disabled would let the shot pass through everything.
    EXPECT_FALSE(scanner->disabled);
    EXPECT_EQ(scanner->lastPosition, other->position());
    EXPECT_EQ(scanner->rootTransform.get(), other);
    EXPECT_EQ(shot->getComponent<Detonator>()->GetDetonationState(), DetonationState::Reset);
    // The lifetime must count from this launch, or the age of the first flight would cut the
    // second one short.
    EXPECT_NEAR(shot->getComponent<DeactivateAfterLifetime>()->startTime, engine::Time::time(), 1e-4);
    const glm::vec3 v = shot->getComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::dot(glm::normalize(v), other->forward()), 1.0f, 1e-4f)
        << "launched along the new muzzle";
}

TEST(Projectile, ScanIntervalsCoverTheWholePathTravelled) {
    ShotRange r;
    engine::Node* shot = r.fire(r.tmpl("projectiles/bullet"));
    auto* scanner = shot->getComponent<CollisionScanner>();
    scanner->hitScanFrameInterval = 3;
    int scans = 0;
    glm::vec3 last = scanner->lastPosition;
    for (int i = 0; i < 9; ++i) {
        r.h.step();
        // The last position moves only when a scan runs, so counting its changes counts the scans:
        // nine frames at an interval of three give three, each spanning the whole path since the
        // one before.
        if (scanner->lastPosition != last) {
            ++scans;
            last = scanner->lastPosition;
        }
    }
    EXPECT_EQ(scans, 3);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
