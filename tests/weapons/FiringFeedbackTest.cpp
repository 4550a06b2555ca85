// What firing shows: the impact chosen by the surface hit, impact effects reused from a warm
// pool without allocating, and the HUD's hit and kill markers and edge flash.

#include <gtest/gtest.h>

#include "combat/CombatTypes.h"
#include "combat/DamageReceiver.h"
#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "combat/effects/HitFeedback.h"
#include "combat/effects/ImpactEffects.h"
#include "combat/effects/ImpactSurface.h"
#include "combat/pooling/ObjectPool.h"
#include "combat/pooling/PoolManager.h"
#include "engine/audio/AudioService.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/RaycastHit.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/Harness.h"
#include "hud/HUDCombatMarkers.h"
#include "hud/RadarHudTypes.h"

namespace Halden::Skirmish {
namespace {

// Checks what the player sees when shots land, with two fixtures built on an engine harness and
// one active scene. FiringScene registers the component types and supplies colliders and effect
// templates; its tests classify hand-made ray hits and spawn impact effects through the pools.
// MarkerScene adds two armoured vehicles and the marker component; its tests send damage through
// the receivers and read the marker levels back. The tests advance the harness to let time pass,
// and fades and effects going back to their pool are checked only after that.
struct FiringScene : ::testing::Test {
    engine::testing::Harness h;
    // Bound from `h`, so `h` has to stay declared above it: members are initialised in the order
    // they are declared.
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Firing"));

    // Registering in the base constructor means it is done before MarkerScene's members and
    // constructor body add their components.
    FiringScene() {
        registerCombatTypes();
        Radar::registerRadarHudTypes();
        engine::registerPhysicsTypes();
        engine::render::registerRenderTypes();
        engine::audio::registerAudioTypes();
    }

    // Makes a new root node per call, owned by the scene. No ray is cast at it: tests put the
    // returned collider into a RaycastHit by hand, so its size and place stay at their defaults.
    engine::BoxCollider* box(const char* name, const char* tag = nullptr, bool receiver = false) {
        engine::Node* n = scene.createRoot(name);
        if (tag) n->setTag(tag);
        if (receiver) n->addComponent<DamageReceiver>();
        return n->addComponent<engine::BoxCollider>();
    }

    // EXPECT is used because ASSERT cannot be used in a function that returns a value. A missing
    // template fails the test with the library's error text, and the caller goes on with a
    // reference to null.
    engine::TemplateRef tmpl(const char* name) {
        std::string error;
        const engine::Template* t = h.content().findTemplate(name, error);
        EXPECT_NE(t, nullptr) << error;
        return engine::TemplateRef{t};
    }
};

TEST_F(FiringScene, ImpactSurfaceFollowsTagThenReceiverThenFacing) {
    const glm::vec3 up{0, 1, 0}, wall{0, 0, -1};
    struct Case {
        const char* what;
        engine::Collider* collider;
        glm::vec3 normal;
        ImpactSurface expected;
    };
    // The rows set the three rules against each other. "Shoulder" faces up yet is armour, so a
    // receiver beats facing; "Crate" has a receiver and a wall's normal yet is ground, so a tag
    // beats both. The ramp's normal has y = 0.5 / sqrt(1.25) = 0.45, about 63 degrees off upright,
    // which is too steep for ground.
    const Case cases[] = {
        {"robot hit box (receiver)", box("HitBox", nullptr, true), wall, ImpactSurface::Armour},
        {"robot hit box struck from above", box("Shoulder", nullptr, true), up, ImpactSurface::Armour},
        {"untagged wall", box("Wall"), wall, ImpactSurface::Building},
        {"untagged ground", box("Road"), up, ImpactSurface::Ground},
        {"steep slope is not ground", box("Ramp"), glm::normalize(glm::vec3(0, 0.5f, -1)),
         ImpactSurface::Building},
        {"roof tagged building", box("Roof", "Building"), up, ImpactSurface::Building},
        {"tag wins over receiver", box("Crate", "Ground", true), wall, ImpactSurface::Ground},
        {"tagged armour", box("Plate", "Armour"), up, ImpactSurface::Armour},
        {"no collider, facing up", nullptr, up, ImpactSurface::Ground},
    };
    for (const Case& c : cases) {
        engine::RaycastHit hit;
        // Null in the last row, where only the normal is left to decide by.
        hit.collider = c.collider;
        hit.normal = c.normal;
        EXPECT_EQ(classifyImpact(hit), c.expected) << c.what;
    }
}

TEST_F(FiringScene, ImpactEffectsPlaceTheEffectOfTheSurfaceAndReuseAWarmPoolWithoutAllocating) {
    // Runs in three stages: one hit on each of two surfaces to check placement, more hits to fill
    // the pools, then the same hits again with allocations counted.
    auto* pools = scene.createRoot("Pools")->addComponent<Pooling::PoolManager>();
    auto* effects = scene.createRoot("Shot")->addComponent<ImpactEffects>();
    effects->armourImpact = tmpl("effects/armour_sparks");
    effects->buildingImpact = tmpl("effects/building_dust");
    effects->groundImpact = tmpl("effects/ground_scorch");
    h.step();
    engine::RaycastHit onArmour;
    onArmour.collider = box("HitBox", nullptr, true);
    onArmour.point = {1, 2, 3};
    onArmour.normal = {0, 0, -1};
    engine::RaycastHit onGround;
    onGround.collider = box("Road");
    onGround.normal = {0, 1, 0};

    effects->SpawnAtHit(onArmour);
    effects->SpawnAtHit(onGround);
    Pooling::ObjectPool* sparks = pools->GetObjectPool(effects->armourImpact);
    Pooling::ObjectPool* scorch = pools->GetObjectPool(effects->groundImpact);
    // An ASSERT, because the next lines index the first entry.
    ASSERT_EQ(sparks->objectList.size(), 1u);
    EXPECT_TRUE(sparks->objectList[0].CachedObject()->activeSelf());
    EXPECT_EQ(sparks->objectList[0].CachedObject()->position(), onArmour.point);
    EXPECT_EQ(scorch->objectList.size(), 1u);
    // The pool is asked for although no effect was taken from it, and it has to come back empty
    // rather than null.
    EXPECT_EQ(pools->GetObjectPool(effects->buildingImpact)->objectList.size(), 0u) << "no building was hit";

    // Warm the pools: their starting units, and every effect played out and back in its pool.
    for (int i = 0; i < 3; ++i) {
        // No time passes between the first hit and this loop, so up to 1 + 3 = 4 copies of each
        // effect can be out together. The measured loop below needs only three.
        effects->SpawnAtHit(onArmour);
        effects->SpawnAtHit(onGround);
    }
    // Long enough for the copies to play out. Any still playing would not be free for reuse, and
    // the measured loop might have to make new ones.
    h.advance(4.0f);
    const std::size_t pooled = sparks->objectList.size();

    // Without a working counter the difference below would be zero whatever happened, and the test
    // would pass without proving anything.
    ASSERT_TRUE(engine::testing::countsAllocations());
    const std::uint64_t before = engine::testing::allocationCount();
    for (int i = 0; i < 3; ++i) {
        effects->SpawnAtHit(onArmour);
        effects->SpawnAtHit(onGround);
    }
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u);
    EXPECT_EQ(sparks->objectList.size(), pooled) << "copies reused, none made";
}

// The player stays at the origin, unrotated, and the enemy starts 30 m along +z, which the edge
// test treats as the front.
struct MarkerScene : FiringScene {
    engine::Node* player = scene.createRoot("Player");
    engine::Node* enemy = scene.createRoot("Enemy");
    HUDCombatMarkers* markers = nullptr;
    DamageReceiver* enemyArmour = nullptr;
    DamageReceiver* playerArmour = nullptr;

    // Both vehicles are complete before the markers are added, and one step runs before the test
    // body starts.
    MarkerScene() {
        enemyArmour = armour(enemy);
        playerArmour = armour(player);
        enemy->setPosition({0, 0, 30});
        markers = player->createChild("Hud")->addComponent<HUDCombatMarkers>();
        h.step();
    }

    /// A vehicle whose one pool destroys it, hit through one receiver.
    DamageReceiver* armour(engine::Node* root) {
        auto* vehicle = root->addComponent<Vehicle>();
        engine::Node* part = root->createChild("Torso");
        auto* pool = part->addComponent<Damageable>();
        pool->healthCapacity = pool->startingHealth = pool->currentHealth = 10.0f;
        // Passes the end of the pool on to the vehicle, so that enough damage through the receiver
        // destroys the whole vehicle.
        pool->onDestroyed.connect([vehicle] { vehicle->Destroy(); });
        auto* receiver = part->addComponent<DamageReceiver>();
        receiver->damageable = engine::Ref<Damageable>(pool);
        root->addComponent<HitFeedback>();
        return receiver;
    }
};

TEST_F(MarkerScene, OwnHitsShowTheHitMarkerAndAKillRaisesTheKillMarkerOnce) {
    // Each blow takes 4 of the 10 points. This one leaves 6, the player's first leaves 2 and the
    // second kills, so a stranger's damage counts towards the kill but raises no marker.
    enemyArmour->Damage(4.0f, {0, 1, 30}, nullptr, scene.createRoot("Someone"));
    EXPECT_EQ(markers->HitMarkerLevel(), 0.0f) << "another shooter's hit is not ours";

    enemyArmour->Damage(4.0f, {0, 1, 30}, nullptr, player);
    // Read with no step since the blow: the marker has to be raised within the Damage call itself.
    EXPECT_FLOAT_EQ(markers->HitMarkerLevel(), 1.0f);
    EXPECT_GT(enemy->getComponent<HitFeedback>()->FlashRemaining(), 0.0f) << "the enemy's armour flashes";
    h.advance(0.5f);
    EXPECT_EQ(markers->HitMarkerLevel(), 0.0f) << "the hit marker fades";
    EXPECT_EQ(enemy->getComponent<HitFeedback>()->FlashRemaining(), 0.0f);
    EXPECT_EQ(markers->KillsShown(), 0);

    enemyArmour->Damage(4.0f, {0, 1, 30}, nullptr, player);  // the killing blow
    EXPECT_EQ(markers->KillsShown(), 1);
    EXPECT_GT(markers->KillMarkerLevel(), 0.0f);
    enemyArmour->Damage(4.0f, {0, 1, 30}, nullptr, player);  // shooting the wreck
    // Destruction is also repeated directly, so that neither more damage nor a second Destroy can
    // add to the count.
    enemy->getComponent<Vehicle>()->Destroy();
    EXPECT_EQ(markers->KillsShown(), 1) << "one kill, one marker";
}

TEST_F(MarkerScene, HitsOnTheOwnRobotFlashTheEdgeTowardsTheShooter) {
    struct Case {
        glm::vec3 shooter;
        HUDCombatMarkers::Edge edge;
    };
    // The side shooters stand slightly off the axis, at (25, 5) and (-25, -5) in x and z, so the
    // larger component has to choose the edge.
    const Case cases[] = {{{0, 0, 30}, HUDCombatMarkers::Front},
                          {{0, 0, -30}, HUDCombatMarkers::Back},
                          {{25, 0, 5}, HUDCombatMarkers::Right},
                          {{-25, 0, -5}, HUDCombatMarkers::Left}};
    for (const Case& c : cases) {
        // Lets the edge lit by the previous case fade; otherwise two edges would be lit at once.
        h.advance(1.0f);
        enemy->setPosition(c.shooter);
        // The hit point is the same in each case, so only the shooter's position can tell the
        // edges apart. Four blows of 1 leave the player 6 of its 10 points.
        playerArmour->Damage(1.0f, {0, 1, 0}, nullptr, enemy);
        // Relies on the edges being consecutive enum values with Front first and Left last. The
        // edges that must stay dark are checked as well as the lit one.
        for (int e = HUDCombatMarkers::Front; e <= HUDCombatMarkers::Left; ++e) {
            EXPECT_EQ(markers->EdgeLevel(static_cast<HUDCombatMarkers::Edge>(e)) > 0.0f, e == c.edge)
                << "shooter at " << c.shooter.x << ", " << c.shooter.z << ": edge " << e;
        }
    }
    EXPECT_EQ(markers->HitMarkerLevel(), 0.0f) << "being hit is not a hit of ours";
}

}  // namespace
}  // namespace Halden::Skirmish
