// The whole-game state hash sees every kind of state it promises (node transform and activity,
// reflected component fields, rigid body motion, the gameplay random stream), names the part
// that differs, and does not see what differs between processes but not between games: object
// handles and the order in which slots were reused.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "camera/effects/Shaker.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/testing/GameStateHash.h"
#include "engine/testing/Harness.h"

namespace battle {
namespace {

using engine::testing::describeGameState;
using engine::testing::firstDifference;
using engine::testing::Harness;
using engine::testing::StatePart;

/// A small scene: a body on a pad, a shaker aimed at the pad by reference. `padding` objects are
/// made and destroyed first, so the scene's objects get other handles than in another run.
struct Scene {
    Harness h;
    engine::Node* pad = nullptr;
    engine::Rigidbody* body = nullptr;
    Halden::Effects::Shaker* shaker = nullptr;

    explicit Scene(int padding) {
        app::registerAllTypes();
        engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Hash"));
        for (int i = 0; i < padding; ++i)
            scene.createRoot("Padding" + std::to_string(i))->destroy();
        h.step();
        pad = scene.createRoot("Pad");
        body = scene.createRoot("Crate")->addComponent<engine::Rigidbody>();
        body->node()->setPosition({0.0f, 2.0f, 0.0f});
        shaker = scene.createRoot("Shake")->addComponent<Halden::Effects::Shaker>();
        shaker->shakenTransform = engine::Ref<engine::Node>(pad);
        shaker->setEnabled(false);
        h.step(5);
    }
};

TEST(GameStateHash, EqualGamesHashEqualWhateverTheirObjectHandles) {
    Scene a(0);
    Scene b(37);
    ASSERT_NE(a.pad->id().index, b.pad->id().index);
    const auto parts = describeGameState(a.h.runtime());
    EXPECT_EQ(firstDifference(parts, describeGameState(b.h.runtime())), nullptr);
    EXPECT_EQ(engine::testing::hashGameState(a.h.runtime()), engine::testing::hashGameState(b.h.runtime()));
    EXPECT_EQ(engine::testing::hashGameState(a.h.runtime()).nodes, 3u);
    EXPECT_GE(engine::testing::hashGameState(a.h.runtime()).components, 2u);
}

TEST(GameStateHash, EveryKindOfChangeIsSeenAndNamed) {
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
        std::string part;  ///< the first part that must differ
    };
    const Case cases[] = {
        {"a node moves",
         [](Scene& s) {
             s.pad->setLocalPosition({0.0f, 0.0f, 1e-6f});
         },
         "/Pad node"},
        {"a node goes inactive", [](Scene& s) { s.pad->setActive(false); }, "/Pad node"},
        {"a reflected field", [](Scene& s) { s.shaker->maxShakeVectorLength = 0.02f; }, "/Shake#Shaker"},
        {"a component is disabled", [](Scene& s) { s.body->setEnabled(false); }, "/Crate#Rigidbody"},
        {"a body's spin",
         [](Scene& s) {
             s.body->setAngularVelocity({0.0f, 1e-3f, 0.0f});
         },
         "/Crate#Rigidbody"},
        {"a reference points elsewhere",
         [](Scene& s) { s.shaker->shakenTransform = engine::Ref<engine::Node>(s.body->node()); },
         "/Shake#Shaker"},
        {"a gameplay draw", [](Scene&) { engine::Random::value(); }, "clock"},
        {"one more frame", [](Scene& s) { s.h.step(); }, "clock"},
    };
    for (const Case& c : cases) {
        // The random streams serve the whole process: each scene is read before the next reseeds.
        std::vector<StatePart> before;
        {
            Scene base(0);
            before = describeGameState(base.h.runtime());
        }
        Scene changed(0);
        c.apply(changed);
        const std::vector<StatePart> after = describeGameState(changed.h.runtime());
        const StatePart* d = firstDifference(before, after);
        ASSERT_NE(d, nullptr) << c.change;
        EXPECT_EQ(d->what, c.part) << c.change;
    }
}

TEST(GameStateHash, EffectDrawsAreNotGameState) {
    Scene a(0);
    const std::vector<StatePart> before = describeGameState(a.h.runtime());
    engine::Random::effects().value();
    EXPECT_EQ(firstDifference(before, describeGameState(a.h.runtime())), nullptr);
}

TEST(GameStateHash, AMissingOrExtraPartIsADifference) {
    Scene a(0);
    const std::vector<StatePart> full = describeGameState(a.h.runtime());
    std::vector<StatePart> shorter(full.begin(), full.end() - 1);
    const StatePart* d = firstDifference(full, shorter);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->what, full.back().what);
    EXPECT_EQ(firstDifference(shorter, full), &full.back());
}

}  // namespace
}  // namespace battle
