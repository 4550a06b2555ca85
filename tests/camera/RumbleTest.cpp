// Rumble levels: the attack-sustain-decay envelope, the strongest contribution winning, the
// single-frame levels, the floor, distance through the falloff curve, and the shakers.

#include <gtest/gtest.h>

#include "camera/CameraShaker.h"
#include "camera/CameraTypes.h"
#include "camera/effects/AddRumble.h"
#include "camera/effects/ControllerRumble.h"
#include "camera/effects/RumbleManager.h"
#include "camera/effects/SKMRumbleManager.h"
#include "camera/effects/Shaker.h"
#include "combat/CombatTypes.h"
#include "combat/Vehicle.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/InputService.h"
#include "engine/testing/Harness.h"

namespace Halden::Effects {
namespace {

// Runs a single rumble manager in an otherwise empty scene at 5 ms a frame. The short frame lets
// the envelope be read at exact ages, such as 0.025 s after five frames.
struct RumbleTest : ::testing::Test {
    engine::testing::Harness h{[] {
        engine::testing::Harness::Options o;
        o.frameTime = 0.005f;
        return o;
    }()};
    // Has to be declared after the harness, because members are initialized in order and this one
    // uses its runtime. The runtime takes ownership of the scene, and only a reference is kept.
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Rumble"));
    SKMRumbleManager* manager = nullptr;
    std::vector<float> raised;

    RumbleTest() {
        Skirmish::registerCombatTypes();
        CameraSystem::registerCameraTypes();
        manager = scene.createRoot("Rumble")->addComponent<SKMRumbleManager>();
        // The curve falls from 1 at no distance to 0 at the full effect distance. With a range of
        // 100, a rumble 50 away keeps half its level.
        manager->rumbleDistanceFalloff = engine::anim::AnimationCurve::linear(0.0f, 1.0f, 1.0f, 0.0f);
        manager->maxEffectDistance = 100.0f;
        // Records each level the manager raises, so tests can count the events as well as read the
        // current level.
        manager->onRumble.connect([this](float level) { raised.push_back(level); });
    }

    /// Level after running until `age` seconds after a rumble was added at time 0 of the run.
    float levelAt(double startTime, double age) {
        // The small margin keeps rounding in the summed frame times from adding an extra frame.
        // The clock only runs forward, so a test has to ask for its ages in rising order.
        while (engine::Time::time() < startTime + age - 1e-6)
            h.step();
        return manager->CurrentLevel();
    }
};

TEST_F(RumbleTest, EnvelopeRisesHoldsDecaysAndIsRemoved) {
    const double t0 = engine::Time::time();
    // Peak 1, with 0.05 s of rise, 0.2 s of hold and 0.6 s of decay. At 0.025 s it is halfway up;
    // the hold ends at 0.25 s; at 0.55 s half of the decay has passed and the level is 0.5. It
    // ends at 0.85 s, so it is gone at 0.86.
    manager->AddRumble(false, {0, 0, 0}, 1.0f, 0.05f, 0.2f, 0.6f);
    EXPECT_NEAR(levelAt(t0, 0.025), 0.5f, 1e-3f);
    EXPECT_NEAR(levelAt(t0, 0.05), 1.0f, 1e-3f);
    EXPECT_NEAR(levelAt(t0, 0.25), 1.0f, 1e-3f);
    EXPECT_NEAR(levelAt(t0, 0.55), 0.5f, 1e-3f);
    EXPECT_EQ(manager->rumbles.size(), 1u);
    levelAt(t0, 0.86);
    EXPECT_TRUE(manager->rumbles.empty());
    EXPECT_FLOAT_EQ(manager->CurrentLevel(), 0.0f);
}

TEST_F(RumbleTest, StrongestContributionWinsAndSingleFrameLevelsCountOnce) {
    // With no rise time both rumbles are at full strength from the first frame. The result is the
    // larger one, 0.7, and not their sum of 1.1.
    manager->AddRumble(false, {}, 0.4f, 0.0f, 1.0f, 0.1f);
    manager->AddRumble(false, {}, 0.7f, 0.0f, 1.0f, 0.1f);
    h.step();
    EXPECT_FLOAT_EQ(manager->CurrentLevel(), 0.7f);

    // The two timed rumbles would hold for a second and keep raising levels, which would spoil the
    // count below.
    manager->rumbles.clear();
    raised.clear();
    manager->AddSingleFrameRumble(0.2f);
    manager->AddSingleFrameRumble(0.1f);
    h.step();
    // The second frame shows that the levels were used up: two were added and two frames ran, yet
    // a single event was raised, carrying the larger value.
    h.step();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_FLOAT_EQ(raised[0], 0.2f);

    manager->AddSingleFrameRumble(RumbleManager::kLevelFloor);  // exactly the floor raises nothing
    h.step();
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(RumbleTest, DistanceFromThePlayersVehicleScalesThroughTheFalloff) {
    engine::Node* player = scene.createRoot("Player");
    auto* vehicle = player->addComponent<Skirmish::Vehicle>();
    manager->SetPlayerVehicle(vehicle);
    // The vehicle stands at the origin, so the rumble is 50 away in a range of 100 and the falloff
    // halves it.
    manager->AddRumble(true, {50, 0, 0}, 1.0f, 0.0f, 1.0f, 0.1f);
    h.step();
    EXPECT_NEAR(manager->CurrentLevel(), 0.5f, 1e-4f);

    // The same rumble is still in its one-second hold. Its level changes without being added
    // again, so the distance is worked out anew on each frame.
    manager->SetPlayerVehicle(nullptr);  // no listener: as if at the listener
    h.step();
    EXPECT_NEAR(manager->CurrentLevel(), 1.0f, 1e-4f);

    manager->maxEffectDistance = 0.0f;  // silences every timed rumble
    h.step();
    EXPECT_FLOAT_EQ(manager->CurrentLevel(), 0.0f);
}

TEST_F(RumbleTest, AddRumbleRunsOnEnableAfterItsDelayAtThePositionItHasThen) {
    engine::Node* blast = scene.createRoot("Blast");
    // Switched off before the component is added, so that its enabling waits until the delay and
    // the distance setting are in place.
    blast->setActive(false);
    auto* add = blast->addComponent<AddRumble>();
    add->defaultDelay = 0.1f;
    add->distanceBased = false;
    blast->setActive(true);
    h.step();
    EXPECT_TRUE(manager->rumbles.empty());
    // Moved after enabling but before the delay is over, so the position found below shows when it
    // was read.
    blast->setPosition({3, 0, 0});
    h.advance(0.12f);
    ASSERT_EQ(manager->rumbles.size(), 1u);
    EXPECT_EQ(manager->rumbles[0].position, glm::vec3(3, 0, 0));
}

TEST_F(RumbleTest, ASecondManagerStandsDown) {
    engine::Node* second = scene.createRoot("Second");
    second->addComponent<RumbleManager>();
    h.step();
    // The lookup by base type finds the derived manager that was there first. The newcomer's whole
    // node is removed, not just its component.
    EXPECT_EQ(h.runtime().single<RumbleManager>(), manager);
    EXPECT_EQ(h.find("/Second"), nullptr);
}

TEST_F(RumbleTest, ARumbleInAnotherRuntimeNeverReachesThisManager) {
    engine::testing::Harness other;
    engine::Scene& elsewhere = other.runtime().activate(std::make_unique<engine::Scene>("Elsewhere"));
    auto* add = elsewhere.createRoot("Blast")->addComponent<AddRumble>();
    add->defaultDelay = 0.0f;
    add->Run();
    // Gives the rumble time to go off in its own runtime before this manager runs a frame in which
    // it could pick it up.
    other.advance(0.1f);
    h.step();
    EXPECT_TRUE(manager->rumbles.empty());
    EXPECT_EQ(other.runtime().singleIfAny<RumbleManager>(), nullptr);
}

TEST_F(RumbleTest, LocalShakerTiltsWhileLevelsArriveAndRestsInTheFirstFrameWithout) {
    engine::Node* rig = scene.createRoot("Rig");
    engine::Node* cam = rig->createChild("Camera");
    auto* shaker = rig->addComponent<Shaker>();
    shaker->shakenTransform = engine::Ref<engine::Node>(cam);
    shaker->maxShakeVectorLength = 0.1f;
    manager->onRumble.add(shaker, &Shaker::Shake);

    manager->AddSingleFrameRumble(1.0f);
    h.step();
    // The camera is a child of the rig, which does not move, so the angle between their forward
    // axes is the shake alone. This bound means a tilt of more than about a quarter of a degree;
    // the one for rest allows less than a tenth.
    EXPECT_LT(glm::dot(cam->forward(), rig->forward()), 0.99999f);
    h.step();
    EXPECT_GT(glm::dot(cam->forward(), rig->forward()), 0.999999f);

    h.runtime().time().timeScale = 0.0f;  // paused: stays at rest
    shaker->Shake(1.0f);
    EXPECT_GT(glm::dot(cam->forward(), rig->forward()), 0.999999f);
}

TEST_F(RumbleTest, CameraShakeLastsOneFrame) {
    engine::Node* rig = scene.createRoot("Rig");
    engine::Node* cam = rig->createChild("Camera");
    auto* shaker = rig->addComponent<CameraSystem::CameraShaker>();
    shaker->cameraTransform = engine::Ref<engine::Node>(cam);
    manager->onRumble.add(shaker, &CameraSystem::CameraShaker::SingleFrameShake);
    manager->AddSingleFrameRumble(1.0f);
    h.step();
    const float tilt = glm::degrees(std::acos(std::min(1.0f, glm::dot(cam->forward(), rig->forward()))));
    // The expected tilt is that of a point 0.05 to the side at a distance of 1, about 2.9 degrees.
    // The limit of 1 in the line above keeps rounding from making acos return NaN.
    EXPECT_NEAR(tilt, glm::degrees(std::atan(0.05f)), 0.05f);
    h.step();
    EXPECT_GT(glm::dot(cam->forward(), rig->forward()), 0.999999f);
}

TEST_F(RumbleTest, ShakesDrawFromTheEffectsStreamAndLeaveTheGameplayNumbersAlone) {
    engine::Node* rig = scene.createRoot("Rig");
    engine::Node* cam = rig->createChild("Camera");
    auto* cameraShaker = rig->addComponent<CameraSystem::CameraShaker>();
    cameraShaker->cameraTransform = engine::Ref<engine::Node>(cam);
    auto* shaker = scene.createRoot("Shaken")->addComponent<Shaker>();
    // Runs the components' first frame before the fingerprints are taken, so random numbers drawn
    // at startup cannot be mistaken for those of a shake.
    h.step();
    const std::uint64_t gameplay = engine::Random::gameplay().fingerprint();
    const std::uint64_t effects = engine::Random::effects().fingerprint();
    cameraShaker->SingleFrameShake(1.0f);
    shaker->Shake(1.0f);
    // Gameplay has to replay the same from a given seed however often the view shakes, so a shake
    // may advance only the effects stream.
    EXPECT_EQ(engine::Random::gameplay().fingerprint(), gameplay);
    EXPECT_NE(engine::Random::effects().fingerprint(), effects);
}

TEST_F(RumbleTest, ControllerMotorsFollowTheLevelAndStopWhenItEndsOrTheGameIsPaused) {
    auto* pad = scene.createRoot("Pad")->addComponent<ControllerRumble>();
    const engine::input::InputSystem& input = engine::input::InputService::current()->system();
    h.step();
    EXPECT_EQ(input.rumbleCount(), 0) << "nothing to stop yet";

    manager->AddSingleFrameRumble(0.5f);
    h.step();
    EXPECT_TRUE(pad->Rumbling());
    EXPECT_FLOAT_EQ(input.lastRumble().high, 0.5f);
    EXPECT_FLOAT_EQ(input.lastRumble().low, 0.5f * pad->lowMotorScale);
    EXPECT_FLOAT_EQ(input.lastRumble().seconds, pad->holdSeconds);

    h.step();  // the single-frame level is spent: the motors stop once
    EXPECT_FALSE(pad->Rumbling());
    EXPECT_EQ(input.lastRumble().high, 0.0f);
    // The count goes up with each command sent to the motors. It must stay the same over the next
    // three idle frames, so the stop is sent once and not repeated.
    const int stops = input.rumbleCount();
    h.step(3);
    EXPECT_EQ(input.rumbleCount(), stops);

    // Held for five seconds, so it is still active when the game is paused and the stop below can
    // only come from the pause.
    manager->AddRumble(false, glm::vec3(0.0f), 2.0f, 0.0f, 5.0f, 0.0f);
    h.step();
    EXPECT_FLOAT_EQ(input.lastRumble().high, 1.0f) << "clamped to full strength";
    engine::Time::setTimeScale(0.0f);
    h.step();
    EXPECT_FALSE(pad->Rumbling()) << "paused";
    engine::Time::setTimeScale(1.0f);
}

}  // namespace
}  // namespace Halden::Effects
