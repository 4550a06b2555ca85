// The input framework: update gating by conditions, binding to vehicles, configurable controls
// read from the scripted input, and fire controls holding trigger indexes.

#include <gtest/gtest.h>

#include "combat/CombatTypes.h"
#include "combat/Vehicle.h"
#include "combat/VehicleClass.h"
#include "combat/triggerables/Triggerable.h"
#include "combat/triggerables/TriggerablesManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/Harness.h"
#include "mechs/control/ControlTypes.h"
#include "mechs/control/CustomVehicleInput.h"
#include "mechs/control/GeneralInput.h"
#include "mechs/control/PlayerTriggerablesInput.h"
#include "mechs/control/PlayerWeaponTargetSelectorInput.h"
#include "mechs/control/GimballedVehicleControls.h"
#include "mechs/GimbalController.h"
#include "mechs/GimballedVehicleController.h"
#include "mechs/MechTypes.h"
#include "radar/TargetSelector.h"
#include "radar/RadarTypes.h"

namespace Halden::Skirmish {
namespace {

using engine::input::KeyCode;

// Counts the calls that get through the base class's gating, so a test can tell whether the
// per-frame update ran without needing a real control.
struct CountingInput : GeneralInput {
    int updates = 0;
    void InputUpdate() override { ++updates; }
};

struct InputFramework : ::testing::Test {
    engine::testing::Harness h;
    // The scene is created through the harness, so it must stay declared after it: members are
    // initialised in the order of their declaration.
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Controls"));
    InputFramework() {
        registerCombatTypes();
        Radar::registerRadarTypes();
        registerControlTypes();
    }
};

// Builds a condition with a fixed value, which holds when that value equals the reference:
// constant(false, false) holds and constant(false, true) does not.
Condition constant(bool value, bool reference) {
    Condition c;
    c.condition.SetBoolValue(value);
    c.boolReferenceValue = reference;
    return c;
}

TEST_F(InputFramework, ConditionGroupsGateThePerFrameUpdate) {
    struct Case {
        BooleanConditionsEvaluationType type;
        std::vector<Condition> conditions;
        bool updates;
    };
    // The empty lists are the edge cases: And with no conditions lets the update run, while Or
    // with none blocks it, since nothing in the list holds.
    const Case cases[] = {
        {BooleanConditionsEvaluationType::And, {}, true},
        {BooleanConditionsEvaluationType::And, {constant(true, true), constant(false, true)}, false},
        {BooleanConditionsEvaluationType::Or, {constant(false, true), constant(false, false)}, true},
        {BooleanConditionsEvaluationType::Or, {constant(false, true)}, false},
        {BooleanConditionsEvaluationType::Or, {}, false},
    };
    for (const Case& c : cases) {
        auto* input = scene.createRoot("Input")->addComponent<CountingInput>();
        input->inputUpdateConditions.evaluationType = c.type;
        input->inputUpdateConditions.conditionsList = c.conditions;
        h.step(3);
        // The check is for some updates or none, so it does not depend on which of the three
        // frames brings the first one.
        EXPECT_EQ(input->updates > 0, c.updates)
            << static_cast<int>(c.type) << " with " << c.conditions.size();
        // The extra step after the destroy lets the old input go before the next case creates its
        // own.
        input->node()->destroy();
        h.step();
    }
}

TEST_F(InputFramework, DisabledInputStopsUpdatingButStaysBound) {
    auto* input = scene.createRoot("Input")->addComponent<CountingInput>();
    h.step(2);
    const int before = input->updates;
    input->DisableInput();
    h.step(2);
    EXPECT_EQ(input->updates, before);
    // No vehicle was ever set: a plain input initialises without one, and disabling it stops the
    // updates but does not undo that.
    EXPECT_TRUE(input->Initialized());
    input->EnableInput();
    h.step();
    // Exactly one more update shows that the input resumes on the very next frame, and that the
    // frames missed while disabled are not made up.
    EXPECT_EQ(input->updates, before + 1);
}

TEST_F(InputFramework, AnIncompatibleVehicleClassLeavesTheInputUnboundWithTheWarning) {
    // Both classes are built alike, so what tells them apart is which object the vehicle points
    // to.
    VehicleClass mech, tank;
    engine::Node* n = scene.createRoot("Tank");
    auto* vehicle = n->addComponent<Vehicle>();
    vehicle->vehicleClass = &tank;
    auto* input = scene.createRoot("Input")->addComponent<CustomVehicleInput>();
    input->specifyCompatibleVehicleClasses = true;
    input->compatibleVehicleClasses = {&mech};
    input->debugInitialization = true;
    h.step();
    // The capture begins after the first step, so the count covers the binding attempt and not the
    // start-up.
    engine::log::Capture log;
    input->SetVehicle(vehicle);
    EXPECT_FALSE(input->Initialized());
    EXPECT_EQ(
        log.count(engine::log::Level::Warn,
                  "CustomVehicleInput failed to initialize. Vehicle is not a compatible vehicle class."),
        1);
    // A refusal is not final: the same input binds to the same vehicle once the class matches.
    vehicle->vehicleClass = &mech;
    input->SetVehicle(vehicle);
    EXPECT_TRUE(input->Initialized());
}

TEST_F(InputFramework, ConfigurableControlsReportPressesReleasesAndAxes) {
    auto* input = scene.createRoot("Input")->addComponent<CustomVehicleInput>();
    CustomInputEventItem jump;
    jump.customInput = CustomInput("Mech", "Jump", KeyCode::Space);
    CustomInputEventItem throttle;
    throttle.customInput = CustomInput("Mech", "Throttle", std::string("Vertical"));
    throttle.customInput.getAxisRaw = true;
    // The list takes copies of the two items, so the listeners below must be connected to the
    // stored elements. Connecting them to the locals would leave the journal empty.
    input->inputItems = {jump, throttle};
    std::vector<std::string> journal;
    input->inputItems[0].onInputDown.connect([&] { journal.push_back("down"); });
    input->inputItems[0].onInputUp.connect([&] { journal.push_back("up"); });
    float axis = 0.0f;
    input->inputItems[1].onInputAxis.connect([&](float v) { axis = v; });
    h.step();

    h.input().keyDown(KeyCode::Space);
    h.input().setAxis("Vertical", 0.75f);
    // The key stays down for two frames and up for two, yet the journal holds one entry for each
    // change, so a held key does not repeat its press.
    h.step(2);
    h.input().keyUp(KeyCode::Space);
    h.step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "up"}));
    EXPECT_FLOAT_EQ(axis, 0.75f);
    EXPECT_EQ(input->inputItems[0].customInput.GetInputAsString(), "Space");
    EXPECT_EQ(input->inputItems[1].customInput.GetInputAsString(), "Vertical Axis");
    // An integer in place of a key code selects a mouse button.
    EXPECT_EQ(CustomInput("Mech", "Fire", 1).GetInputAsString(), "Mouse 1");
}

TEST_F(InputFramework, AFireControlHoldsItsOwnTriggerIndexWhereverItStands) {
    engine::Node* mech = scene.createRoot("Mech");
    auto* vehicle = mech->addComponent<Vehicle>();
    auto* manager = mech->addComponent<TriggerablesManager>();
    h.step();
    auto* cannon = mech->createChild("Cannon")->addComponent<Triggerable>();
    // Trigger 2 is deliberately unlike the control's place in the list below, where it stands
    // second, at position 1. Using the position as the trigger would leave the cannon silent.
    cannon->defaultTrigger = 2;
    manager->CreateMountedTriggerable(cannon);
    int started = 0, stopped = 0;
    cannon->onStartTriggering.connect([&] { ++started; });
    cannon->onStopTriggering.connect([&] { ++stopped; });

    auto* fire = scene.createRoot("Fire")->addComponent<PlayerTriggerablesInput>();
    fire->triggerInputs = {{0, CustomInput("Fire", "Guns", KeyCode::Mouse0)},
                           {2, CustomInput("Fire", "Cannon", KeyCode::Mouse1)}};
    h.step();
    fire->SetVehicle(vehicle);
    ASSERT_TRUE(fire->Initialized());
    h.input().keyDown(KeyCode::Mouse1);
    h.step();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(manager->IsTriggering(2));
    // The key is still held and no frame runs before the checks, so the disabling itself has to
    // release the trigger.
    fire->DisableInput();  // stops all triggering
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(manager->IsTriggering(2));
}

// Records what the target controls ask of the selector.
struct RecordingSelector : Radar::TargetSelector {
    // Calls are kept in order, so the test can compare the whole sequence and would notice an
    // extra call as well as a missing one.
    std::vector<std::string> calls;
    void Cycle(bool forward) override { calls.push_back(forward ? "next" : "previous"); }
    void SelectNearest() override { calls.push_back("nearest"); }
    void SelectFront() override { calls.push_back("front"); }
};

TEST_F(InputFramework, TargetControlsCycleAndPickTargetsOnTheVehiclesSelector) {
    engine::Node* mech = scene.createRoot("Mech");
    auto* vehicle = mech->addComponent<Vehicle>();
    auto* input = scene.createRoot("Targets")->addComponent<PlayerWeaponTargetSelectorInput>();
    h.step();
    // The first binding fails because the vehicle has no selector yet. The second, after one is
    // added on a child node, succeeds, so the search must reach below the vehicle's own node.
    input->SetVehicle(vehicle);
    EXPECT_FALSE(input->Initialized()) << "no selector on the vehicle";

    auto* selector = mech->createChild("Radar")->addComponent<RecordingSelector>();
    input->nextTargetInput.key = KeyCode::Tab;
    input->previousTargetInput.key = KeyCode::Q;
    input->nearestTargetInput.key = KeyCode::E;
    input->SetVehicle(vehicle);
    ASSERT_TRUE(input->Initialized());
    EXPECT_EQ(input->weaponTargetSelector.get(), selector);
    // M is not assigned above: it is the default key of the front target control. These five taps
    // give the first five entries, and the held Tab gives the sixth.
    for (KeyCode k : {KeyCode::Tab, KeyCode::Tab, KeyCode::Q, KeyCode::E, KeyCode::M}) {
        h.input().tap(k);
        h.step();
    }
    h.input().keyDown(KeyCode::Tab);  // held: one cycle, not one a frame
    h.step(3);
    h.input().keyUp(KeyCode::Tab);
    h.step();
    EXPECT_EQ(selector->calls,
              (std::vector<std::string>{"next", "next", "previous", "nearest", "front", "next"}));
    EXPECT_EQ(input->frontTargetInput.GetInputAsString(), "M");
    EXPECT_EQ(input->nextTargetInput.group, "Target Selection");
}

TEST_F(InputFramework, GimbalControlsEaseTowardsTheirInputsAndInvertOnRequest) {
    registerMechTypes();
    engine::Node* turret = scene.createRoot("Turret");
    auto* vehicle = turret->addComponent<Vehicle>();
    auto* gimbal = turret->addComponent<GimballedVehicleController>();
    auto* controls = scene.createRoot("Controls")->addComponent<GimballedVehicleControls>();
    EXPECT_EQ(controls->horizontalRotationInput.axis, "Mouse X");
    EXPECT_EQ(controls->verticalRotationInput.action, "Vertical Rotation");
    // With 0.8 on the axis the horizontal input goes 0, 0.4, 0.6: each frame covers half of what
    // is left.
    controls->rotationSmoothing = 1.0f;  // half the way each frame
    controls->horizontalRotationInput.getAxisRaw = true;
    controls->verticalRotationInput.getAxisRaw = true;
    h.step();
    controls->SetVehicle(vehicle);
    ASSERT_TRUE(controls->Initialized());
    h.input().setAxis("Mouse X", 0.8f);
    h.input().setAxis("Mouse Y", 0.4f);
    h.step();
    EXPECT_FLOAT_EQ(gimbal->horizontalRotationInput, 0.4f);
    // The sign is negative because the vertical input is turned over unless inversion is
    // requested.
    EXPECT_FLOAT_EQ(gimbal->verticalRotationInput, -0.2f);
    h.step();
    EXPECT_FLOAT_EQ(gimbal->horizontalRotationInput, 0.6f);
    controls->SetInvertVerticalInput(true);
    h.step();
    // The easing works on the axis value and the sign is applied afterwards. The eased value goes
    // 0.2, 0.3, 0.35 towards 0.4, so inverting flips the output at once to 0.35. Easing the signed
    // value instead would give 0.05, halfway from -0.3 to 0.4.
    EXPECT_FLOAT_EQ(gimbal->verticalRotationInput, 0.35f);
    h.input().clearAxes();
}

}  // namespace
}  // namespace Halden::Skirmish
