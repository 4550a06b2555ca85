// Beam weapons: the level's fades and pulses on game time, the ray from the muzzle that passes
// through its own vehicle's receivers, the drawn line and the hit effect.

#include <gtest/gtest.h>

#include "combat/CombatTypes.h"
#include "combat/DamageReceiver.h"
#include "combat/beams/BeamController.h"
#include "combat/beams/BeamHitEffectController.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"

namespace Halden::Skirmish {
namespace {

struct BeamTest : ::testing::Test {
    // Steps of 0.01 s are short against the fades of about a third of a second, so levels can be
    // checked partway through.
    engine::testing::Harness h{[] {
        engine::testing::Harness::Options o;
        o.frameTime = 0.01f;
        return o;
    }()};
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Beams"));
    engine::Node* mech = nullptr;
    BeamController* beam = nullptr;
    engine::render::LineRenderer* line = nullptr;
    BeamHitEffectController* effect = nullptr;
    int hitReports = 0;

    BeamTest() {
        registerCombatTypes();
        engine::registerPhysicsTypes();
        engine::render::registerRenderTypes();
        mech = scene.createRoot("Mech");
        // Kept off until the references and the range are set, so that the beam wakes fully wired.
        mech->setActive(false);
        // The mech's own armour sits in front of the muzzle, with a receiver on its collider.
        engine::Node* armour = mech->createChild("Armour");
        armour->setLocalPosition({0, 0, 2});
        // One unit deep and centred at z = 2, so the face towards the muzzle is at 1.5.
        armour->addComponent<engine::BoxCollider>()->setSize({2, 2, 1});
        armour->addComponent<DamageReceiver>();
        engine::Node* gun = mech->createChild("Laser");
        beam = gun->addComponent<BeamController>();
        beam->beamSpawn = engine::Ref<engine::Node>(gun);
        beam->range = 100.0f;
        line = gun->createChild("Line")->addComponent<engine::render::LineRenderer>();
        beam->beamLineRenderer = engine::Ref<engine::render::LineRenderer>(line);
        effect = scene.createRoot("HitGlow")->addComponent<BeamHitEffectController>();
        beam->beamHitEffectController = engine::Ref<BeamHitEffectController>(effect);
        beam->onHitDetected.connect([this](const engine::RaycastHit&) { ++hitReports; });
        mech->setActive(true);
        h.step();
    }

    float levelAfter(float seconds) {
        h.advance(seconds);
        return beam->BeamLevel();
    }
};

TEST_F(BeamTest, HeldBeamFadesInHoldsAndFadesOutFromTheLevelReached) {
    EXPECT_FALSE(effect->node()->activeSelf()) << "dark at the first frame";
    beam->StartTriggering();
    // 0.165 s is half of the 0.33 s fade-in, hence half level.
    EXPECT_NEAR(levelAfter(0.165f), 0.5f, 0.04f);
    beam->StopTriggering();  // released at half level: half the fade-out time to go dark
    EXPECT_EQ(beam->CurrentBeamState(), BeamState::FadingOut);
    // About 0.5 - 0.12 / 0.33 = 0.14 is left, so the beam is caught before it goes dark.
    EXPECT_GT(levelAfter(0.12f), 0.0f);
    beam->StartTriggering();  // pressed again mid-fade: fades in from where it is
    const float reached = beam->BeamLevel();
    h.step();
    // One step adds about 0.03. Starting again from zero would give that alone and miss the
    // tolerance.
    EXPECT_NEAR(beam->BeamLevel(), reached + 0.01f / 0.33f, 0.02f);
    EXPECT_FLOAT_EQ(levelAfter(0.5f), 1.0f);
    EXPECT_EQ(beam->CurrentBeamState(), BeamState::Sustaining);

    beam->StopTriggering();
    h.advance(0.34f);
    EXPECT_EQ(beam->CurrentBeamState(), BeamState::Off);
    EXPECT_FLOAT_EQ(beam->BeamLevel(), 0.0f);
}

// The fade-out has a fixed rate, not a fixed length, so half the level takes half of 0.33 s.
TEST_F(BeamTest, ReleaseAtHalfLevelGoesDarkInHalfTheFadeTime) {
    beam->StartTriggering();
    h.advance(0.165f);
    beam->StopTriggering();
    const double released = engine::Time::time();
    while (beam->CurrentBeamState() != BeamState::Off)
        h.step();
    EXPECT_NEAR(engine::Time::time() - released, 0.165, 0.03);
}

TEST_F(BeamTest, MaxLevelCapsTheSustainedBeam) {
    beam->MaxBeamLevel(0.5f);
    beam->StartTriggering();
    EXPECT_FLOAT_EQ(levelAfter(1.0f), 0.5f);
    // The line's alpha follows the level, so the cap shows in what is drawn.
    EXPECT_FLOAT_EQ(line->startColor.a, 0.5f);
}

TEST_F(BeamTest, PulsedBeamFiresOnePulsePerPressAndTriggerOnceRestartsIt) {
    beam->isPulsed = true;
    beam->StartTriggering();
    h.advance(0.5f);
    EXPECT_EQ(beam->CurrentBeamState(), BeamState::Pulsing);
    beam->StartTriggering();  // still held: nothing
    h.advance(0.3f);
    // 0.5 + 0.3 = 0.8 s is past the end of the pulse, and holding the trigger starts no second
    // one.
    EXPECT_EQ(beam->CurrentBeamState(), BeamState::Off) << "one pulse of 0.75 s while held";

    beam->StopTriggering();
    beam->TriggerOnce();
    h.advance(0.5f);
    beam->TriggerOnce();  // restarts the running pulse
    h.advance(0.5f);
    // 1 s after the first trigger that pulse would be over; only the restart at 0.5 s keeps the
    // beam pulsing.
    EXPECT_EQ(beam->CurrentBeamState(), BeamState::Pulsing);
}

TEST_F(BeamTest, PassesThroughItsOwnReceiversAndDrawsToTheFirstThingBehindThem) {
    engine::Node* target = scene.createRoot("Target");
    target->setPosition({0, 0, 30});
    target->addComponent<engine::BoxCollider>()->setSize({4, 4, 2});
    beam->StartTriggering();
    h.advance(0.2f);
    EXPECT_GT(hitReports, 0);
    // The target is 2 deep around z = 30, so its near face is at 29. Stopping at the mech's own
    // armour would give 1.5.
    EXPECT_NEAR(line->worldPoint(1).z, 29.0f, 1e-3f);
    EXPECT_TRUE(effect->node()->activeSelf());
    EXPECT_NEAR(effect->node()->position().z, 29.0f, 1e-3f);

    target->setPosition({50, 0, 30});  // out of the line: full range, effect off
    h.advance(0.05f);
    // With nothing in the way the line ends at the full range of 100, measured from the muzzle at
    // z = 0.
    EXPECT_NEAR(line->worldPoint(1).z, 100.0f, 1e-3f);
    EXPECT_FALSE(effect->node()->activeSelf());
}

TEST_F(BeamTest, AColliderWithoutAReceiverIsNeverPassedOver) {
    // Removes only the receiver; the collider stays. The beam passes over a hit because of the
    // receiver found on it, so the bare armour now stops it at 2 - 0.5 = 1.5.
    mech->find("Armour")->getComponent<DamageReceiver>()->destroy();
    h.step();
    beam->StartTriggering();
    h.advance(0.1f);
    EXPECT_NEAR(line->worldPoint(1).z, 1.5f, 1e-3f) << "stops at its own armour's face";
}

}  // namespace
}  // namespace Halden::Skirmish
