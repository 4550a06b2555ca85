/*
 * Follows key and touch bindings from JSON text to working input. parseInputBindings() lays a
 * file's entries over the defaults and returns the bindings together with an error text, and
 * loadInputBindings() does the same from disk and logs a failure. On an error the returned
 * bindings are the defaults, so a caller can use them either way. The last tests hand parsed
 * bindings to an InputSystem, feed it scripted keys and touches before endPolling(), and read the
 * resulting state.
 */
#include "engine/input/InputBindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine::input {
namespace {

TEST(InputBindings, DefaultsCoverTheNamedAxesAndAPhoneLayout) {
    const InputBindings b = InputBindings::defaults();
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        EXPECT_NE(b.findAxis(name), nullptr) << name;
    // A direction is limited to -1..1, while pointer movement is a distance and may exceed 1 in a
    // fast frame.
    EXPECT_TRUE(b.findAxis("Horizontal")->clamp);
    EXPECT_FALSE(b.findAxis("Mouse X")->clamp);
    ASSERT_EQ(b.touch.sticks.size(), 1u);
    EXPECT_FALSE(b.touch.buttons.empty());
    // An empty object is a valid file: every section is optional.
    EXPECT_TRUE(parseInputBindings("{}", "empty.json").ok());
}

// Axes are merged by name but the touch layout is replaced as a whole, so a file that has
// touchControls must list every control it wants to keep.
TEST(InputBindings, FileReplacesAxesByNameAddsNewOnesAndReplacesTheLayout) {
    const char* text = R"({
      "axes": [
        {"name": "Horizontal", "positive": "L", "negative": ["J", 276], "deadZone": 0.3, "snap": false},
        {"name": "Throttle", "controllerAxis": "TriggerRight", "clamp": false}
      ],
      "touchControls": {
        "buttons": [{"rect": [0.1, 0.1, 0.2, 0.2], "key": "GamepadA"}],
        "sticks": [{"center": [0.5, 0.5], "radius": 0.1, "horizontal": "Throttle"}]
      }
    })";
    const BindingsResult r = parseInputBindings(text, "input.json");
    ASSERT_TRUE(r.ok()) << r.error;
    const AxisBinding* h = r.bindings.findAxis("Horizontal");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->positiveKeys, std::vector<KeyCode>{KeyCode::L});
    // A key may be given by name or by number, and 276 is the code of LeftArrow. One key may also
    // stand alone without a list, as "L" does above.
    EXPECT_EQ(h->negativeKeys, (std::vector<KeyCode>{KeyCode::J, KeyCode::LeftArrow}));
    EXPECT_FLOAT_EQ(h->deadZone, 0.3f);
    EXPECT_FALSE(h->snap);
    EXPECT_EQ(h->controllerAxis, ControllerAxis::None);  // unlisted fields take the plain defaults
    ASSERT_NE(r.bindings.findAxis("Throttle"), nullptr);
    EXPECT_NE(r.bindings.findAxis("Vertical"), nullptr);  // untouched default stays
    ASSERT_EQ(r.bindings.touch.buttons.size(), 1u);
    EXPECT_EQ(r.bindings.touch.buttons[0].key, KeyCode::JoystickButton0);
    // The file lists buttons and sticks but no pads, and nothing of the default layout is carried
    // over to fill the gap.
    EXPECT_TRUE(r.bindings.touch.pads.empty());
    // The stick names only its horizontal axis, so the vertical one keeps its default name.
    EXPECT_EQ(r.bindings.touch.sticks[0].verticalAxis, "Vertical");
}

// The whole message is compared, so its wording, path and quoted value are all fixed here; a
// change to the parser's text has to be made in this table too.
TEST(InputBindings, ErrorsNameTheFilePathAndValueAndFallBackToDefaults) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Places are written as paths with indices from 0: /axes/0/positive/1 is the second key of the
    // first axis. The unfinished text is 10 bytes long, so its error is at byte 11, just past the
    // end. 1e999 is too large for a double, while 1e39 fits a double but not a float. 4294967328
    // is 2^32 + 32, which would turn into the code 32 if it were cut to 32 bits.
    const Case cases[] = {
        {R"([1, 2])", "f.json /: expected an object, got [1,2]"},
        {R"({"axis": []})", "f.json /axis: unknown field, got []"},
        {R"({"axes": {}})", "f.json /axes: expected a list, got {}"},
        {R"({"axes": [{"positive": "A"}]})", "f.json /axes/0/name: missing; every axis needs a name"},
        {R"({"axes": [{"name": "H", "positive": ["A", "Spacebar"]}]})",
         "f.json /axes/0/positive/1: expected a key name such as \"Space\" or a key code, got \"Spacebar\""},
        {R"({"axes": [{"name": "H", "deadZone": "big"}]})",
         "f.json /axes/0/deadZone: expected a number in [0, 0.99], got \"big\""},
        {R"({"axes": [{"name": "H", "deadZone": 1.5}]})",
         "f.json /axes/0/deadZone: expected a number in [0, 0.99], got 1.5"},
        {R"({"axes": [{"name": "H", "gravity": -1}]})",
         "f.json /axes/0/gravity: expected a number >= 0, got -1"},
        {R"({"axes": [{"name": "H", "controllerAxis": "LeftZ"}]})",
         "f.json /axes/0/controllerAxis: expected one of None, LeftX, LeftY, RightX, RightY, TriggerLeft, "
         "TriggerRight, got \"LeftZ\""},
        {R"({"axes": [{"name": "H", "snap": 1}]})", "f.json /axes/0/snap: expected true or false, got 1"},
        {R"({"touchControls": {"buttons": [{"rect": [0, 0, 0.1], "key": "Space"}]}})",
         "f.json /touchControls/buttons/0/rect: expected [x, y, width, height], got [0,0,0.1]"},
        {R"({"touchControls": {"buttons": [{"rect": [0, 0, 0.1, 0.1]}]}})",
         "f.json /touchControls/buttons/0/key: missing; every button needs a key"},
        {R"({"touchControls": {"sticks": [{"horizontal": "Steer"}]}})",
         "f.json /touchControls/sticks/0/horizontal: names no axis, got \"Steer\""},
        {R"({"axes": [)", "f.json: not valid JSON (syntax error at byte 11)"},
        // Numbers no double holds, or no field's type holds, are errors at their path.
        {"1e999", "f.json /: a number too large for any field, got 1e999"},
        {R"({"axes": [{"name": "H", "sensitivity": 1e999}]})",
         "f.json /axes/0/sensitivity: a number too large for any field, got 1e999"},
        {R"({"axes": [{"name": "H"}, {"name": "V", "positive": ["A", -1e999]}]})",
         "f.json /axes/1/positive/1: a number too large for any field, got -1e999"},
        {R"({"axes": [{"name": "H", "positive": [4294967328]}]})",
         "f.json /axes/0/positive/0: expected a key name such as \"Space\" or a key code, got 4294967328"},
        {R"({"touchControls": {"sticks": [{"center": [0.5, 1e39]}]}})",
         "f.json /touchControls/sticks/0/center/1: expected a number from -1000 to 1000, got 1e+39"},
        {R"({"touchControls": {"pads": [{"rect": [0, 0, 1e300, 1]}]}})",
         "f.json /touchControls/pads/0/rect/2: expected a number from -1000 to 1000, got 1e+300"},
        {R"({"axes": [{"name": "H", "responseExponent": 0}]})",
         "f.json /axes/0/responseExponent: expected a number from 0.1 to 10, got 0"},
        {R"({"keyAliases": [{"key": "Space"}]})",
         "f.json /keyAliases/0/from: missing; every alias needs its source keys"},
        {R"({"keyAliases": [{"key": "Space", "from": ["GamepadA", "Space"]}]})",
         "f.json /keyAliases/0/from/1: a key cannot stand for itself"},
        {R"({"keyAliases": [{"key": "Jump", "from": "GamepadA"}]})",
         "f.json /keyAliases/0/key: expected a key name such as \"Space\" or a key code, got \"Jump\""},
        {R"({"touchControls": {"sticks": [{"floating": true, "zone": [0, 0, 0, 1]}]}})",
         "f.json /touchControls/sticks/0/zone: expected a positive width and height, got [0,0,0,1]"},
    };
    for (const Case& c : cases) {
        const BindingsResult r = parseInputBindings(c.text, "f.json");
        EXPECT_EQ(r.error, c.error) << c.text;
        // The defaults, untouched.
        EXPECT_EQ(r.bindings.axes.size(), InputBindings::defaults().axes.size()) << c.text;
        // A file that fails partway must leave no half-applied layout, even where the bad entry is
        // itself a stick.
        EXPECT_EQ(r.bindings.touch.sticks.size(), 1u) << c.text;
    }
}

TEST(InputBindings, KeyAliasesFromAFileReplaceTheDefaultsAndDriveTheKeys) {
    const BindingsResult r = parseInputBindings(
        R"({"keyAliases": [{"key": "Space", "from": ["GamepadX", "J"]}],
            "touchControls": {"sticks": [{"floating": true, "zone": [0, 0, 0.5, 1], "radius": 0.1}]}})",
        "input.json");
    ASSERT_TRUE(r.ok()) << r.error;
    // One entry remains because the file's alias list replaces the default list and is not added
    // to it.
    ASSERT_EQ(r.bindings.keyAliases.size(), 1u);
    InputSystem input(r.bindings);
    // At this size the zone covers x 0..500 over the full height, and the radius of 0.1 is taken
    // from the height: 50 px.
    input.setScreenSize(1000, 500);
    struct Case {
        KeyCode source;
        bool jumps;
    };
    // GamepadA stands for Space in the defaults, so its false case shows that the default alias is
    // gone.
    for (const Case c :
         {Case{KeyCode::J, true}, Case{KeyCode::GamepadX, true}, Case{KeyCode::GamepadA, false}}) {
        input.beginFrame();
        // A tap goes down and up within one frame, so an alias must pass on both the press and the
        // release.
        input.scripted().tap(c.source);
        input.endPolling(0.01f);
        EXPECT_EQ(input.state().pressed(KeyCode::Space), c.jumps) << keyName(c.source);
        EXPECT_EQ(input.state().released(KeyCode::Space), c.jumps) << keyName(c.source);
    }
    // The floating stick centres where the finger lands, anywhere in its zone.
    input.beginFrame();
    input.scripted().touchBegin(1, glm::vec2(400.0f, 300.0f));
    // 25 px from the landing point over a 50 px radius gives 0.5.
    input.scripted().touchMove(1, glm::vec2(425.0f, 300.0f));
    input.endPolling(0.01f);
    EXPECT_NEAR(input.state().axisRaw("Horizontal"), 0.5f, 1e-4f);
    input.beginFrame();
    // The first finger is still down and keeps the stick where it was; the second must neither
    // take it over nor move its centre.
    input.scripted().touchBegin(2, glm::vec2(600.0f, 300.0f));  // outside the zone: not the stick
    input.endPolling(0.01f);
    EXPECT_NEAR(input.state().axisRaw("Horizontal"), 0.5f, 1e-4f);
}

TEST(InputBindings, LoadingLogsOneErrorForABadFileAndNothingForAMissingOne) {
    // A directory of this test's own, so parallel runs never share a file.
    std::string pattern = (std::filesystem::temp_directory_path() / "ironstride_input_XXXXXX").string();
    // mkdtemp() writes the unique name into the string it is given, so the pattern must be
    // writable and dir is taken from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const auto path = dir / "input.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below.
    std::ofstream(path) << R"({"axes": [{"name": "H", "sensitivity": "fast"}]})";
    log::Capture capture;
    const BindingsResult bad = loadInputBindings(path);
    EXPECT_FALSE(bad.ok());
    // Exactly one record at Error or above; the next check shows that it is the one naming the
    // file and the field.
    EXPECT_EQ(capture.countAtLeast(log::Level::Error), 1);
    EXPECT_EQ(capture.countContaining(log::Level::Error, path.string() + " /axes/0/sensitivity"), 1);

    // Drops the records of the bad file so that the count below covers the missing one alone.
    capture.clear();
    const BindingsResult missing = loadInputBindings(dir / "missing.json");
    // Having no bindings file is a normal case: the result is ok and nothing is logged at any
    // level.
    EXPECT_TRUE(missing.ok());
    EXPECT_EQ(capture.records().size(), 0u);
    std::filesystem::remove_all(dir);
}

TEST(InputBindings, LoadedBindingsDriveTheInputSystem) {
    const BindingsResult r = parseInputBindings(
        R"({"axes": [{"name": "Lift", "positive": "Q", "negative": "E", "sensitivity": 10}], "touchControls": {}})",
        "lift.json");
    ASSERT_TRUE(r.ok()) << r.error;
    InputSystem input(r.bindings);
    // A scripted key set before beginFrame() still counts for the frame that follows.
    input.scripted().keyDown(KeyCode::E);
    input.beginFrame();
    input.endPolling(0.05f);
    // E is the negative key, and 10 per second over 0.05 s moves the smoothed value to -0.5, while
    // the raw value jumps straight to -1.
    EXPECT_NEAR(input.state().axis("Lift"), -0.5f, 1e-5f);
    EXPECT_EQ(input.state().axisRaw("Lift"), -1.0f);
}

}  // namespace
}  // namespace engine::input
