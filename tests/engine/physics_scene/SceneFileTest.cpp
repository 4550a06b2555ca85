// Physics components loaded from content: a scene file with bodies, colliders and a trigger runs, the
// settings file shapes the world, and bad values are reported with their place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "PhysicsSceneFixture.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/PhysicsSettings.h"

namespace engine::testing {
namespace {

// Gives each test its own content root on disk and a Runtime that steps it. A test first writes
// its JSON files, then opens a ContentLibrary on root_, and only then builds scenes or loads
// settings, so the parsing and activation under test work on real files.
class PhysicsSceneFiles : public ::testing::Test {
protected:
    // The random suffix keeps test processes that run at the same time out of each other's
    // directories. The physics types are registered here because scene files name components by
    // type string. The fixed step equals the 0.02 s that frames() passes for each frame, so 150
    // frames stand for 3 s.
    PhysicsSceneFiles() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("ironstride-physics-" + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        registerPhysicsTypes();
        rt_.time().fixedDeltaTime = 0.02f;
    }
    ~PhysicsSceneFiles() override {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Creates the parent directories first, because an ofstream does not make them and would fail
    // silently. The temporary stream closes at the end of its statement, so the text is on disk
    // before a library reads it. Writing the same path again replaces the old text.
    void write(const std::string& relative, const std::string& text) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt_.frame(0.02f);
    }

    std::filesystem::path root_;
    Runtime rt_;
};

// Holds two Rigidbodies (Mech, Crate) and five colliders (Ground, Floor, the Mech's capsule,
// Scanner, Crate), the counts the tests below expect. Scanner has no Rigidbody of its own and sits
// under Mech, and Floor lies at x = 30, apart from Ground, whose top is at -0.5 + 1/2 = 0.
constexpr const char* kScene = R"({
  "nodes": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Floor", "position": [30, 0, 0],
     "components": [{"type": "MeshCollider", "shape": "Plane", "size": [10, 0, 10]}]},
    {"name": "Mech", "position": [0, 5, 0], "layer": 8,
     "components": [
       {"type": "Rigidbody", "mass": 20, "drag": 0.5, "angularDrag": 2, "constraints": "FreezeRotation"},
       {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "direction": 1, "center": [0, 1, 0]}
     ],
     "children": [
       {"name": "Scanner", "layer": 8, "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 3}]}
     ]},
    {"name": "Crate", "position": [30, 2, 0],
     "components": [{"type": "Rigidbody", "constraints": 24}, {"type": "BoxCollider", "enabled": true}]}
  ]
})";

TEST_F(PhysicsSceneFiles, SceneWithPhysicsComponentsLoadsAndRuns) {
    write("scenes/PhysicsTest.json", kScene);
    ContentLibrary library(root_);
    // The service is in place before activation here, so the counts can be checked without a frame
    // having run. The later test covers the opposite order.
    auto* physics = rt_.addService(std::make_unique<PhysicsService>());
    std::vector<std::string> errors;
    std::unique_ptr<Scene> scene = library.buildScene("PhysicsTest", errors);
    // The message guards against an empty list, since errors[0] would be out of bounds if the
    // build failed without giving a reason.
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0]);
    rt_.activate(std::move(scene));
    EXPECT_EQ(physics->bodyCount(), 2u);
    EXPECT_EQ(physics->colliderCount(), 5u);

    Node* mech = rt_.find("/Mech");
    auto* rb = mech->getComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 20.0f);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
    // The Crate's constraints are given as the number 24 rather than a name. It must read as the
    // two flags combined, which shows that the field accepts both forms.
    EXPECT_EQ(rt_.find("/Crate")->getComponent<Rigidbody>()->constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY);
    auto* scanner = rt_.find("/Mech/Scanner")->getComponent<SphereCollider>();
    // A collider without a Rigidbody on its own node attaches to the one on its parent, so the
    // trigger moves with the Mech.
    EXPECT_EQ(scanner->attachedRigidbody(), rb);

    frames(150);
    // The capsule's centre is 1 m above the node, so the node comes to rest on the ground.
    EXPECT_NEAR(mech->position().y, 0.0f, 0.03f);
    EXPECT_NEAR(rt_.find("/Crate")->position().y, 0.5f, 0.03f);  // on the mesh floor

    // The scanner trigger came down with the body.
    RaycastHit hit;
    // Layer 8 holds both the capsule and the trigger sphere, and Collide lets the ray report
    // triggers. With the node at y = 0 the sphere's top is at 3 and the capsule's at 1 + 2/2 = 2,
    // so a ray from above must meet the scanner first.
    ASSERT_TRUE(physics->raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit, physics::layerBit(8),
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, scanner);
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
}

// Covers components that become active while no physics service exists. Adding the service does
// not register them at once, so the body count is still 0 until one frame has run; after that the
// counts, the attachment and the resting height must match the usual order.
TEST_F(PhysicsSceneFiles, AServiceAddedAfterTheSceneTakesItsComponentsAtItsFirstStep) {
    write("scenes/PhysicsTest.json", kScene);
    ContentLibrary library(root_);
    std::vector<std::string> errors;
    rt_.activate(library.buildScene("PhysicsTest", errors));
    ASSERT_TRUE(errors.empty());
    auto* physics = rt_.addService(std::make_unique<PhysicsService>());
    EXPECT_EQ(physics->bodyCount(), 0u);
    frames(1);
    EXPECT_EQ(physics->bodyCount(), 2u);
    EXPECT_EQ(physics->colliderCount(), 5u);
    // The parent lookup must also work when body and trigger are picked up together at the first
    // step, not just when they are activated with the service present.
    EXPECT_EQ(rt_.find("/Mech/Scanner")->getComponent<SphereCollider>()->attachedRigidbody(),
              rt_.find("/Mech")->getComponent<Rigidbody>());
    frames(150);
    EXPECT_NEAR(rt_.find("/Mech")->position().y, 0.0f, 0.03f);
}

// Separates two stages of checking. Values that parse but make no sense let the scene build and
// are logged at activation, while a misspelt field makes the build itself fail and comes back
// through errors.
TEST_F(PhysicsSceneFiles, BadColliderValuesAreReportedWithTheirNode) {
    write("scenes/Bad.json", R"({"nodes": [
        {"name": "Pillar", "components": [{"type": "CapsuleCollider", "direction": 5}]},
        {"name": "Slab", "components": [{"type": "MeshCollider", "indices": [0, 1, 7], "vertices": [[0,0,0]]}]}
    ]})");
    ContentLibrary library(root_);
    auto* physics = rt_.addService(std::make_unique<PhysicsService>());
    std::vector<std::string> errors;
    std::unique_ptr<Scene> scene = library.buildScene("Bad", errors);
    ASSERT_TRUE(scene);
    // Capturing has to start before activate, because the collider errors are logged there and are
    // not added to the errors list.
    log::Capture capture;
    rt_.activate(std::move(scene));
    EXPECT_EQ(
        capture.count(log::Level::Error,
                      "CapsuleCollider on '/Pillar': direction must be 0 (x), 1 (y) or 2 (z), got 5; it is "
                      "not added to the physics world"),
        1);
    // With a single vertex, index 0 is the one valid index, so both 1 and 7 are out of range. Two
    // messages are expected for this node.
    EXPECT_EQ(capture.countContaining(log::Level::Error, "MeshCollider on '/Slab'"), 2);
    // A rejected collider leaves its node in the scene but has no place in the physics world.
    EXPECT_EQ(physics->colliderCount(), 0u);

    write("scenes/Typo.json",
          R"({"nodes": [{"name": "A", "components": [{"type": "Rigidbody", "mas": 2}]}]})");
    // Cleared so that the count of 1 below belongs to this build alone.
    errors.clear();
    EXPECT_FALSE(library.buildScene("Typo", errors));
    ASSERT_EQ(errors.size(), 1u);
    // The message carries the path to the component inside the JSON, which lets an author find the
    // typo in a large scene.
    EXPECT_NE(errors[0].find("/nodes/0/components/0"), std::string::npos) << errors[0];
}

TEST_F(PhysicsSceneFiles, SettingsFileSetsGravityTriggersAndLayerPairs) {
    write("settings/physics.json", R"({"gravity": [0, -2, 0], "queriesHitTriggers": false,
                                       "ignoreLayerCollisions": [[8, 9]]})");
    ContentLibrary library(root_);
    PhysicsSettings settings;
    std::vector<std::string> errors;
    ASSERT_TRUE(PhysicsSettings::load(library, settings, errors)) << errors.at(0);
    // The settings go in through the constructor, so the service holds them from the start.
    auto* physics = rt_.addService(std::make_unique<PhysicsService>(settings.toWorldSettings()));
    EXPECT_EQ(physics->gravity(), glm::vec3(0, -2, 0));
    EXPECT_TRUE(physics->layerCollisionIgnored(8, 9));
    // The file lists the pair once, as [8, 9], and the lookup must give the same answer for either
    // order. Layer 8 against itself stays enabled, as checked next.
    EXPECT_TRUE(physics->layerCollisionIgnored(9, 8));
    EXPECT_FALSE(physics->layerCollisionIgnored(8, 8));
    EXPECT_FALSE(physics->world().queriesHitTriggers());

    // Bodies on ignored layer pairs pass through each other.
    Scene& scene = rt_.activate(std::make_unique<Scene>("Layers"));
    Node* floor = scene.createRoot("Floor");
    floor->setLayer(9);
    floor->setLocalPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->setSize({10, 1, 10});
    Node* ghost = scene.createRoot("Ghost");
    ghost->setLayer(8);
    ghost->setLocalPosition({0, 1, 0});
    ghost->addComponent<Rigidbody>();
    ghost->addComponent<SphereCollider>();
    frames(100);  // 2 s at 2 m/s^2: 4 m down
    // The ghost starts at y = 1 and falls about 4 m, to roughly -3, so -2 leaves a margin. If the
    // pair still collided, the floor's top at y = 0 would hold it up.
    EXPECT_LT(ghost->position().y, -2.0f);
}

TEST_F(PhysicsSceneFiles, SettingsErrorsNameTheFileAndKey) {
    ContentLibrary library(root_);
    PhysicsSettings settings;
    std::vector<std::string> errors;
    EXPECT_TRUE(PhysicsSettings::load(library, settings, errors));  // no file: defaults
    EXPECT_TRUE(errors.empty());

    write("settings/physics.json",
          R"({"solverIterations": 0, "ignoreLayerCollisions": [[1, 40], [3]], "gravty": [0, 0, 0]})");
    // Three kinds of mistake are in the file, yet only the misspelt key may be reported.
    EXPECT_FALSE(PhysicsSettings::load(library, settings, errors));
    ASSERT_EQ(errors.size(), 1u);  // an unknown key stops before the range checks
    EXPECT_NE(errors[0].find("settings/physics.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("gravty"), std::string::npos) << errors[0];

    write("settings/physics.json", R"({"solverIterations": 0, "ignoreLayerCollisions": [[1, 40], [3]]})");
    errors.clear();
    EXPECT_FALSE(PhysicsSettings::load(library, settings, errors));
    // With the keys right, the checks run through the whole file and gather the errors: the
    // iteration count, layer 40 in the first pair, and the second entry, which holds one layer
    // instead of two.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("/solverIterations: must be at least 1, got 0"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("/ignoreLayerCollisions/0/1: layer must be 0..31, got 40"), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("/ignoreLayerCollisions/1: expected a pair"), std::string::npos) << errors[2];
    // A failed load must not write the file's 0 into the caller's settings, so the default is
    // still there.
    EXPECT_EQ(settings.solverIterations, 10);  // unchanged
}

}  // namespace
}  // namespace engine::testing
