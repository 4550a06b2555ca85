// Detonation in two stages on game time, its reset on switch-on, and lifetime detonation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatTypes.h"
#include "combat/projectiles/Detonator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"

namespace Halden::Skirmish {
namespace {

// Runs one Detonator on a bare node and checks when it changes stage and what its listeners can
// see at that moment. The three events write into a shared journal, each stage entry with the
// state as read inside the callback, so one comparison covers both the order of events and the
// state at the time. Tests request a detonation, move the harness clock, then compare the journal
// or the state. The constructor registers the component types before it builds the node, and
// empties the journal last.
struct DetonatorTest : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Blast"));
    Detonator* d = nullptr;
    std::vector<std::string> journal;

    DetonatorTest() {
        registerCombatTypes();
        engine::registerPhysicsTypes();
        engine::render::registerRenderTypes();
        d = scene.createRoot("Shell")->addComponent<Detonator>();
        // The tests' waits are chosen around this half second: 0.45 s stays in the first stage,
        // while 0.55 s or 0.6 s is past it.
        d->detonatingDuration = 0.5f;
        d->onDetonating.connect([this] { journal.push_back("detonating, was " + state()); });
        d->onDetonated.connect([this] { journal.push_back("detonated, was " + state()); });
        d->onReset.connect([this] { journal.push_back("reset"); });
        // The component gets its first frame here, and whatever it reports by then is cleared, so
        // tests count only events they cause.
        h.step();
        journal.clear();
    }
    std::string state() const { return std::to_string(static_cast<int>(d->GetDetonationState())); }
};

TEST_F(DetonatorTest, StagesRunInOrderOnGameTimeAndListenersReadThePreviousState) {
    d->Detonate({1, 2, 3}, {0, 0, 1});
    EXPECT_EQ(d->node()->position(), glm::vec3(1, 2, 3));
    h.advance(0.45f);
    // The event comes before the state is written: the listener for detonating still reads 0, and
    // the one for detonated reads 1.
    EXPECT_EQ(journal, (std::vector<std::string>{"detonating, was 0"}));
    h.advance(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"detonating, was 0", "detonated, was 1"}));
    EXPECT_EQ(d->GetDetonationState(), DetonationState::Detonated);
}

TEST_F(DetonatorTest, PausedTimeHoldsTheSecondStage) {
    d->Detonate();
    // With a time scale of 0 the two seconds add nothing to game time, so the half second still
    // has to pass once the scale is back at 1.
    h.runtime().time().timeScale = 0.0f;
    h.advance(2.0f);
    EXPECT_EQ(d->GetDetonationState(), DetonationState::Detonating);
    h.runtime().time().timeScale = 1.0f;
    h.advance(0.6f);
    EXPECT_EQ(d->GetDetonationState(), DetonationState::Detonated);
}

TEST_F(DetonatorTest, ASecondRequestMovesTheSecondStageButMakesNoSecondSet) {
    d->Detonate({1, 0, 0}, {0, 0, 1});
    d->Detonate({5, 0, 0}, {1, 0, 0});
    h.advance(0.6f);
    // Two requests give one detonating and one detonated entry; only the place and direction are
    // taken from the later request.
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(d->detonationPosition, glm::vec3(5, 0, 0));
    // A dot product of 1 means the stored rotation turns the forward axis onto the direction of
    // the second request.
    EXPECT_NEAR(glm::dot(d->detonationRotation * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
}

TEST_F(DetonatorTest, SwitchedOffWhileDetonatingItNeverFinishesAndResetsWhenBack) {
    d->Detonate();
    d->node()->setActive(false);
    h.advance(1.0f);
    EXPECT_EQ(d->GetDetonationState(), DetonationState::Detonating);
    // The reset happens inside this call, before any step. The second stage left pending must not
    // survive it, or the next second would end in Detonated.
    d->node()->setActive(true);
    EXPECT_EQ(journal.back(), "reset");
    h.advance(1.0f);
    EXPECT_EQ(d->GetDetonationState(), DetonationState::Reset);
}

TEST_F(DetonatorTest, LifetimeDetonationStartsInTheFirstFrameAfterTheLifetime) {
    d->detonateAfterLifetime = true;
    d->lifeTime = 1.0f;
    // Switching off and on restarts the component with the lifetime settings just made, so the
    // start time read below marks the beginning of that lifetime.
    d->node()->setActive(false);
    d->node()->setActive(true);
    const double start = engine::Time::time();
    while (d->GetDetonationState() == DetonationState::Reset)
        h.step();
    EXPECT_GT(engine::Time::time() - start, 1.0);
    // The upper bound is one frame past the lifetime, with a small allowance for rounding.
    EXPECT_LT(engine::Time::time() - start, 1.0 + h.frameTime() + 1e-6);
}

TEST_F(DetonatorTest, DelayedDetonationWaitsAndIsDroppedWhenSwitchedOff) {
    d->BeginDelayedDetonation(0.3f);
    h.advance(0.25f);
    EXPECT_EQ(d->GetDetonationState(), DetonationState::Reset);
    h.advance(0.1f);
    EXPECT_EQ(d->GetDetonationState(), DetonationState::Detonating);

    d->node()->setActive(false);
    d->node()->setActive(true);
    d->BeginDelayedDetonation(0.3f);
    // The 0.5 s wait below outlasts the 0.3 s delay, so a state still at Reset shows that the
    // request was dropped, not merely late.
    d->node()->setActive(false);
    d->node()->setActive(true);
    h.advance(0.5f);
    EXPECT_EQ(d->GetDetonationState(), DetonationState::Reset);
}

TEST_F(DetonatorTest, PoolingWithoutAPoolManagerFallsBackWithTheWarning) {
    engine::log::Capture log;
    auto* other = scene.createRoot("Other")->addComponent<Detonator>();
    other->usePoolManager = true;
    h.step();
    EXPECT_FALSE(other->usePoolManager);
    EXPECT_EQ(
        log.count(engine::log::Level::Warn,
                  "Cannot pool explosions or hit effects as there isn't a PoolManager in the scene. Please "
                  "add one to use pooling, or set the usePoolManager field on this component to False."),
        1);
}

}  // namespace
}  // namespace Halden::Skirmish
