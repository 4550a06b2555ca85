// Showing bodies and the camera between physics steps changes only what is drawn: the same seed
// and the same input end in the same game, bit for bit, with interpolation on and off, both in an
// AI fight and in the gameplay scene with the player walking, aiming and firing under the chase
// camera (whose pose the aim is taken from).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Service.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/testing/GameStateHash.h"
#include "engine/testing/Harness.h"
#include "shell/ShellServices.h"
#include "tests/battle/support/BattleArena.h"

namespace {

using engine::input::KeyCode;

/// Counts the frames that draw `node` away from where it stands once the frame is over.
class DrawnElsewhere final : public engine::Service {
public:
    engine::Ref<engine::Node> node;
    int frames = 0;

    void present(engine::Runtime&) override {
        if (node) drawnAt_ = node->position();
    }
    void afterFrame() {
        if (node && glm::distance(drawnAt_, node->position()) > 1e-6f) ++frames;
    }

private:
    glm::vec3 drawnAt_{0.0f};
};

struct Outcome {
    engine::testing::GameStateHash state;  // every node, component, body, the clock and the random stream
    std::uint64_t shots = 0;
    float damage = 0.0f;
    int framesDrawnElsewhere = 0;
};

Outcome arenaFight(bool interpolate) {
    battle::BattleArena arena({.mechs = 4, .seed = 21});
    engine::testing::Harness& h = arena.harness();
    h.runtime().service<engine::PhysicsService>()->setInterpolationEnabled(interpolate);
    auto* drawn = h.runtime().addService(std::make_unique<DrawnElsewhere>());
    drawn->node = arena.robots().front();
    for (int i = 0; i < 480; ++i) {  // 8 s at 60 Hz
        arena.step(1);
        drawn->afterFrame();
    }
    return {engine::testing::hashGameState(arena.runtime()), arena.shotsFired(), arena.damageTaken(),
            drawn->frames};
}

Outcome playerFight(bool interpolate) {
    app::registerAllTypes();
    ShellServices::clear();
    engine::Random::seed(5);
    engine::testing::Harness h;
    h.runtime().service<engine::PhysicsService>()->setInterpolationEnabled(interpolate);
    auto* drawn = h.runtime().addService(std::make_unique<DrawnElsewhere>());
    EXPECT_TRUE(h.load("ZN_Gameplay"));
    drawn->node = engine::Ref<engine::Node>(h.find("/PlayerCamera"));
    const auto frame = [&] {
        h.step();
        drawn->afterFrame();
    };
    for (int i = 0; i < 60; ++i)
        frame();
    h.input().keyDown(KeyCode::W);
    h.input().keyDown(KeyCode::Mouse0);
    for (int i = 0; i < 300; ++i) {
        h.input().moveMouse(glm::vec2(i % 120 < 60 ? 6.0f : -6.0f, i % 90 < 45 ? 1.0f : -1.0f));
        frame();
    }
    h.input().releaseAll();
    for (int i = 0; i < 60; ++i)
        frame();
    Outcome out{engine::testing::hashGameState(h.runtime()), 0, 0.0f, drawn->frames};
    ShellServices::clear();
    return out;
}

void expectSameGame(const Outcome& on, const Outcome& off) {
    EXPECT_GT(on.framesDrawnElsewhere, 0) << "interpolation on shows something between steps";
    EXPECT_EQ(off.framesDrawnElsewhere, 0) << "interpolation off draws every node where it stands";
    EXPECT_GT(on.state.nodes, 0u);
    EXPECT_EQ(on.state, off.state);
    EXPECT_EQ(on.shots, off.shots);
    EXPECT_EQ(on.damage, off.damage);
}

TEST(InterpolationOutcome, AnAiFightEndsTheSameWithInterpolationOnAndOff) {
    engine::log::setLevel(engine::log::Level::Warn);
    const Outcome on = arenaFight(true);
    const Outcome off = arenaFight(false);
    EXPECT_GT(on.shots, 0u) << "the robots fought";
    expectSameGame(on, off);
}

TEST(InterpolationOutcome, ThePlayersFightUnderTheChaseCameraEndsTheSameWithInterpolationOnAndOff) {
    engine::log::setLevel(engine::log::Level::Warn);
    const Outcome on = playerFight(true);
    const Outcome off = playerFight(false);
    expectSameGame(on, off);
}

}  // namespace
