// The player's mech control schemes driven by scripted input on a live mech: walking relative
// to the torso's aim, aiming by drags, jumping and the jetpack, the tank scheme, and gating.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../MechFixture.h"
#include "combat/CombatTypes.h"
#include "combat/Vehicle.h"
#include "engine/core/Screen.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/scene/Camera.h"
#include "mechs/control/ControlTypes.h"
#include "mechs/control/MechInputComplex.h"
#include "mechs/control/MechInputSimple.h"
#include "mechs/control/RigidbodyCharacterInput.h"
#include "radar/RadarTypes.h"

namespace Halden::Skirmish {
namespace {

using engine::input::KeyCode;

// Heading in degrees about the vertical: 0 along +z, 90 along +x, in the range -180 to 180, so
// differences near a half turn would wrap.
float headingOf(const engine::Node& n) {
    const glm::vec3 f = n.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

class PlayerMechInput : public testing::MechFixture {
protected:
    PlayerMechInput() {
        Radar::registerRadarTypes();
        registerControlTypes();
        input_ = rt_.addService(std::make_unique<engine::input::InputService>());
        // Drags count as fractions of the screen width, so a fixed size makes the pixel amounts in
        // the tests repeatable.
        engine::Screen::setSize(1280, 720);
    }
    // The size is static state, so a test that changes it must not leave it for the next one.
    ~PlayerMechInput() override { engine::Screen::setSize(1280, 720); }

    engine::input::ScriptedInput& script() { return input_->system().scripted(); }

    /// A mech vehicle at the origin driven by input of type T.
    template <class T>
    T* playerMech(glm::vec3 at = glm::vec3(0.0f)) {
        // No frame runs here, so a test can still set fields before the input binds to its
        // starting vehicle.
        mech_ = mech<MechController>(at);
        vehicle_ = mech_->node()->addComponent<Vehicle>();
        T* input = node("PlayerInput", glm::vec3(0.0f))->template addComponent<T>();
        input->startingVehicle = vehicle_;
        return input;
    }

    // Valid only after playerMech, which sets mech_.
    engine::Node& torso() { return *mech_->lookController->horizontalPivot; }

    engine::input::InputService* input_ = nullptr;
    MechController* mech_ = nullptr;
    Vehicle* vehicle_ = nullptr;
};

TEST_F(PlayerMechInput, WalksTwentyMetresWhereTheTorsoAimsAndTheLegsFollow) {
    auto* input = playerMech<MechInputSimple>();
    // Movement is eased at this speed; at 0 the mech would not move at all.
    input->lerpSpeed = 10.0f;
    frames(5);
    ASSERT_TRUE(input->Initialized());

    // Drag right until the torso faces about 90 degrees to the right of the legs.
    for (int i = 0; i < 200 && torso().eulerAngles().y < 88.0f; ++i) {
        script().moveMouse(glm::vec2(40.0f, 0.0f));
        frames(1);
    }
    frames(5);
    const float aim = headingOf(torso());
    EXPECT_GT(aim, 80.0f);

    const glm::vec3 start = mech_->node()->position();
    script().keyDown(KeyCode::W);
    bool far = false;
    for (int i = 0; i < 600 && !far; ++i) {
        frames(1);
        far = glm::length(flat(mech_->node()->position() - start)) >= 20.0f;
    }
    script().keyUp(KeyCode::W);
    ASSERT_TRUE(far) << "walked " << glm::length(flat(mech_->node()->position() - start)) << " m";
    const glm::vec3 path = glm::normalize(flat(mech_->node()->position() - start));
    const glm::vec3 aimed = glm::normalize(flat(torso().forward()));
    // A dot product of 0.95 allows about 18 degrees between the path and the aim.
    EXPECT_GT(glm::dot(path, aimed), 0.95f) << "moved along " << path.x << "," << path.z;
    // The legs have turned towards the movement; the torso kept its world heading.
    EXPECT_NEAR(headingOf(*mech_->node()), aim, 15.0f);
    // The torso sits on the legs, so without a counter-turn their turn of about 90 degrees would
    // carry it to about 180.
    EXPECT_NEAR(headingOf(torso()), aim, 6.0f);
}

TEST_F(PlayerMechInput, TheSameFractionOfAnyScreenWidthTurnsTheTorsoAlike) {
    auto* input = playerMech<MechInputSimple>();
    frames(3);
    float turned[2] = {};
    const int widths[2] = {1280, 2400};
    for (int w = 0; w < 2; ++w) {
        engine::Screen::setSize(widths[w], widths[w] * 9 / 20);
        // Torso, look state and last mouse value are all reset, so the second width starts from
        // the same rest as the first.
        torso().setLocalRotation(glm::quat(1, 0, 0, 0));
        mech_->ResetLook();
        input->lastMouseX = 0.0f;
        const float before = headingOf(torso());
        for (int i = 0; i < 10; ++i) {
            // Each frame drags 2 percent of the width: 25.6 pixels at 1280 and 48 at 2400. A turn
            // based on pixels would be nearly twice as large on the wider screen.
            script().moveMouse(glm::vec2(0.02f * static_cast<float>(widths[w]), 0.0f));
            frames(1);
        }
        frames(10);
        turned[w] = headingOf(torso()) - before;
    }
    EXPECT_GT(turned[0], 5.0f);
    EXPECT_NEAR(turned[0], turned[1], 0.05f * turned[0]);
}

TEST_F(PlayerMechInput, JumpOnTheGroundJetpackInTheAirReleaseStopsIt) {
    playerMech<MechInputSimple>();
    seconds(0.5f);
    ASSERT_TRUE(mech_->Grounded());
    script().tap(KeyCode::Space);
    frames(8);
    EXPECT_FALSE(mech_->Grounded());
    EXPECT_GT(mech_->node()->position().y, 0.1f);
    // The same key does both: a press on the ground jumps, and a press held in the air starts the
    // jetpack. The tap has already ended here, so only the jump shows.
    EXPECT_FALSE(mech_->Jetpacking());

    script().keyDown(KeyCode::Space);
    frames(2);
    EXPECT_TRUE(mech_->Jetpacking());
    script().keyUp(KeyCode::Space);
    frames(2);
    EXPECT_FALSE(mech_->Jetpacking());
}

TEST_F(PlayerMechInput, StickSmoothingReversingAndCentredStick) {
    struct Case {
        const char* name;
        float lerpSpeed;
        KeyCode key;
        bool moves;
        bool reversing;
    };
    const Case cases[] = {
        {"no smoothing speed never moves", 0.0f, KeyCode::W, false, false},
        {"forward", 10.0f, KeyCode::W, true, false},
        {"back reverses", 10.0f, KeyCode::S, true, true},
        {"centred", 10.0f, KeyCode::None, false, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // Each case gets its own mech, 20 further along x, so the cases do not collide.
        auto* input = playerMech<MechInputSimple>(glm::vec3(x, 0.0f, 0.0f));
        x += 20.0f;
        input->lerpSpeed = c.lerpSpeed;
        seconds(0.5f);  // the previous case's keys have let go of the axes
        const float heading = headingOf(*mech_->node());
        const glm::vec3 start = mech_->node()->position();
        if (c.key != KeyCode::None) script().keyDown(c.key);
        seconds(1.0f);
        EXPECT_EQ(mech_->Reversing(), c.reversing) << c.name;
        EXPECT_EQ(glm::length(flat(mech_->node()->position() - start)) > 1.0f, c.moves) << c.name;
        // Walking backwards the legs keep facing away from the movement; centred, they get no turn.
        EXPECT_NEAR(headingOf(*mech_->node()), heading, 1.0f) << c.name;
        if (c.key == KeyCode::None) {
            EXPECT_EQ(mech_->rotationInputs, glm::vec3(0.0f)) << c.name;
        }
        if (c.key != KeyCode::None) script().keyUp(c.key);
        // Earlier inputs stay in the scene and read the same script, so this one is switched off
        // before the next case presses a key.
        input->DisableInput();
        // Disabling clears the movement within the call; without that the mech would keep its last
        // input and walk on.
        EXPECT_EQ(mech_->movementInputs, glm::vec3(0.0f)) << c.name;
        frames(1);
    }
}

TEST_F(PlayerMechInput, TwoKeysAtOnceWalkNoFasterThanOneAndAPartStickWalksPartSpeed) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        float vertical;  // scripted stick deflection, when no key is held
        float speedShare;
    };
    const Case cases[] = {
        {"forward", {KeyCode::W}, 0.0f, 1.0f},
        {"forward and right", {KeyCode::W, KeyCode::D}, 0.0f, 1.0f},
        {"half stick", {}, 0.5f, 0.5f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        auto* input = playerMech<MechInputSimple>(glm::vec3(x, 0.0f, 0.0f));
        x += 30.0f;
        input->lerpSpeed = 10.0f;
        frames(3);
        for (KeyCode k : c.keys)
            script().keyDown(k);
        if (c.keys.empty()) script().setAxis("Vertical", c.vertical);
        seconds(1.5f);
        EXPECT_NEAR(testing::horizontalSpeed(*mech_), c.speedShare * mech_->walkSpeed,
                    0.03f * mech_->walkSpeed)
            << c.name;
        for (KeyCode k : c.keys)
            script().keyUp(k);
        script().clearAxes();
        input->DisableInput();
        seconds(0.5f);
    }
}

TEST_F(PlayerMechInput, GatedByAConditionTheInputStopsAndResumes) {
    auto* input = playerMech<MechInputSimple>();
    input->lerpSpeed = 10.0f;
    Condition playing;
    playing.condition.SetBoolValue(true);
    input->inputUpdateConditions.conditionsList = {playing};
    frames(3);
    // The list holds a copy of playing, so the flag is switched through this reference. Replacing
    // the list would leave it dangling.
    auto& gate = input->inputUpdateConditions.conditionsList[0].condition;

    gate.SetBoolValue(false);
    script().moveMouse(glm::vec2(300.0f, 0.0f));
    script().keyDown(KeyCode::W);
    seconds(0.5f);
    EXPECT_NEAR(headingOf(torso()), 0.0f, 0.01f);
    EXPECT_EQ(mech_->movementInputs, glm::vec3(0.0f));

    gate.SetBoolValue(true);
    // The first drag was spent while the gate was shut, so a new one is needed. W is still held
    // and takes effect without a new press.
    script().moveMouse(glm::vec2(300.0f, 0.0f));
    seconds(0.5f);
    EXPECT_GT(headingOf(torso()), 1.0f);
    EXPECT_GT(glm::length(mech_->movementInputs), 0.1f);
    script().keyUp(KeyCode::W);
}

TEST_F(PlayerMechInput, TheTankSchemeTurnsTheBodyAndDrivesAlongIt) {
    auto* input = playerMech<MechInputComplex>();
    input->SetMaxMovementInput(1.0f);
    frames(3);
    ASSERT_TRUE(input->Initialized());
    // In this scheme the torso's turn is limited and it rides with the body instead of keeping its
    // world heading.
    EXPECT_FALSE(mech_->lookController->NoConstraintsHorizontal());
    EXPECT_FALSE(mech_->preserveLookDirection);

    script().keyDown(KeyCode::D);
    seconds(1.0f);
    script().keyUp(KeyCode::D);
    // The turn gets ten frames to die away, so the heading is read from a settled body.
    frames(10);
    const float heading = headingOf(*mech_->node());
    EXPECT_GT(heading, 20.0f);

    const glm::vec3 start = mech_->node()->position();
    script().keyDown(KeyCode::W);
    seconds(2.0f);
    script().keyUp(KeyCode::W);
    const glm::vec3 path = flat(mech_->node()->position() - start);
    ASSERT_GT(glm::length(path), 3.0f);
    EXPECT_GT(glm::dot(glm::normalize(path), glm::normalize(flat(mech_->node()->forward()))), 0.95f);
    EXPECT_NEAR(headingOf(*mech_->node()), heading, 2.0f);
}

TEST_F(PlayerMechInput, ThePlainCharacterInputMovesRelativeToTheMainCameraWithoutAGimbal) {
    engine::Node* cameraNode = node("Camera", glm::vec3(0.0f, 5.0f, -10.0f));
    cameraNode->setTag("MainCamera");
    cameraNode->setLocalEulerAngles(glm::vec3(0.0f, -90.0f, 0.0f));  // looking along -x
    cameraNode->addComponent<engine::render::Camera>();
    // This motor has no torso to aim with and is not stored in mech_, so torso() must not be
    // called in this test.
    RigidbodyCharacterController* motor = mech<RigidbodyCharacterController>(glm::vec3(0.0f));
    vehicle_ = motor->node()->addComponent<Vehicle>();
    auto* input = node("PlayerInput", glm::vec3(0.0f))->addComponent<RigidbodyCharacterInput>();
    input->startingVehicle = vehicle_;
    frames(3);
    ASSERT_TRUE(input->Initialized());
    const glm::vec3 start = motor->node()->position();
    script().keyDown(KeyCode::W);
    seconds(2.0f);
    script().keyUp(KeyCode::W);
    const glm::vec3 path = flat(motor->node()->position() - start);
    ASSERT_GT(glm::length(path), 3.0f);
    // The body faces +z at the start, so moving along -x shows that the camera and not the body
    // sets the direction.
    EXPECT_LT(glm::normalize(path).x, -0.95f);
}

}  // namespace
}  // namespace Halden::Skirmish
