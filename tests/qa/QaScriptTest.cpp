/*
 * Checks the QA script language end to end: parsing text into commands, the wording of errors,
 * loading from disk, and running tick by tick against a fake host. Parse tests need no engine and
 * compare error strings, which begin with the script name and a line number. Run tests build a
 * Host over a headless runtime, activate a scene, parse, then call tick with chosen time steps and
 * look at the status, the store and what the host was told. The UI tests go further and click
 * through a real canvas, so that a script and the harness are held to the same hit test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/QaScript.h"
#include "engine/core/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

/// A host over the headless harness, with keys and axes recorded.
struct Host : QaHost {
    // No scenes are registered, so each test that runs a script activates its own one first.
    engine::testing::Harness h{engine::testing::Harness::Options{.registerScenes = false}};
    std::vector<std::pair<std::string, float>> axes;
    engine::Runtime& runtime() override { return h.runtime(); }
    engine::Store& store() override { return h.store(); }
    // Input and screenshot calls report success without doing anything, so a script can fail here
    // only through its own checks.
    bool setKey(const std::string&, bool, std::string&) override { return true; }
    bool setAxis(const std::string& name, float value, std::string&) override {
        axes.emplace_back(name, value);
        return true;
    }
    bool screenshot(const std::string&, std::string&) override { return true; }
    std::vector<bool> autopilot;
    void setAutopilot(bool on) override { autopilot.push_back(on); }
};

// Parses text that must be refused and returns the message. The script name is fixed as "t.qa",
// which is why the expected messages start with "t.qa:" and a line number counted from 1.
std::string parseError(const std::string& text) {
    std::string error;
    EXPECT_FALSE(QaScript::parse(text, "t.qa", error)) << text;
    return error;
}

TEST(QaScriptParse, RejectsNumbersThatAreNotFiniteInRangeOrFitting) {
    struct Case {
        std::string line;
        std::string expected;
    };
    // Far beyond what any floating-point type holds, and long enough to show whether the message
    // repeats its argument in full.
    const std::string millionDigits(1'000'000, '7');
    // The expected text is a fragment searched for in the message. The numbers fail for different
    // reasons: overflow (1e999), underflow (1e-400), non-finite words, trailing characters (2s), a
    // fraction where a whole number is due, and values just past a limit, such as -2147483649, one
    // below the smallest 32-bit integer.
    const Case cases[] = {
        {"wait 1e999", "expected a number from 0 to 3600, got \"1e999\""},
        {"wait 1e-400", "expected a number from 0 to 3600"},
        {"wait " + millionDigits, "expected a number from 0 to 3600, got \"7777"},
        {"wait inf", "got \"inf\""},
        {"wait nan", "got \"nan\""},
        {"wait -1", "got \"-1\""},
        {"wait 3601", "got \"3601\""},
        {"wait 2s", "got \"2s\""},
        {"frames 1.5", "expected a whole number from 0 to 1000000"},
        {"frames 1000001", "expected a whole number from 0 to 1000000"},
        {"axis Horizontal 1e39", "expected a number from -1000 to 1000, got \"1e39\""},
        {"axis Horizontal nan", "got \"nan\""},
        {"set-int coins 99999999999", "expected a whole number from -2147483648 to 2147483647"},
        {"expect-int coins -2147483649", "expected a whole number from -2147483648 to 2147483647"},
        {"key Space sideways", "expected down or up"},
        {"autopilot yes", "expected on or off, got \"yes\""},
        {"autopilot", "needs on or off as argument 1"},
        {"set-active /Levels/Level0 maybe", "expected on or off, got \"maybe\""},
        {"screenshot shot.jpg", "must end in .png"},
    };
    for (const Case& c : cases) {
        const std::string error = parseError("# comment\n" + c.line + "\n");
        EXPECT_EQ(error.rfind("t.qa:2: ", 0), 0u) << error;
        // Only the first 40 characters of the command are printed, or the million-digit case would
        // flood the log.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.line.substr(0, 40) << " gave " << error;
        EXPECT_LT(error.size(), 200u);  // a huge argument is cut in the message
    }
}

TEST(QaScriptParse, ReportsShapeErrorsAndEscapesUnprintableBytes) {
    EXPECT_EQ(parseError("jump /World"), "t.qa:1: unknown command \"jump\"");
    EXPECT_EQ(parseError("wait"), "t.qa:1: \"wait\" needs seconds as argument 1");
    EXPECT_EQ(parseError("quit now"), "t.qa:1: \"quit\" takes 0 argument(s), got extra \"now\"");
    EXPECT_EQ(parseError("expect-text /A"), "t.qa:1: \"expect-text\" needs an argument as argument 2");
    // The input starts with a terminal control sequence and ends in a byte that is not valid
    // UTF-8. Both must come out as visible backslash text, so printing the error cannot disturb a
    // terminal.
    EXPECT_EQ(parseError("\x1b[2J\xff"), "t.qa:1: unknown command \"\\x1b[2J\\xff\"");
    // The explicit length of 7 keeps the NUL in the string. Built from the literal alone, it would
    // stop at "wait 1", which is a valid command.
    EXPECT_NE(parseError(std::string("wait 1\0", 7)).find("NUL"), std::string::npos);
}

TEST(QaScriptParse, AcceptsEdgesOfEveryRange) {
    std::string error;
    // Limits are inclusive: 3600 passes here while 3601 is refused above. The last lines show that
    // the image suffix ignores case and that call and expect-text take the rest of the line,
    // spaces included, as one argument.
    EXPECT_TRUE(
        QaScript::parse("wait 0\nwait 3600\nwait 0.25\nframes 0\nframes 1000000\naxis H -1000\n"
                        "set-int k -2147483648\nexpect-int k 2147483647\nscreenshot a/B.PNG\n"
                        "call /A#T.op with words\nexpect-text /A two words\n",
                        "t.qa", error))
        << error;
}

TEST(QaScriptLoad, RefusesAnEndlessFileAndEscapesItsName) {
    std::string error;
    // This device never reaches an end, so the size limit has to stop the reading itself; reading
    // everything first and measuring afterwards would hang.
    EXPECT_FALSE(QaScript::load("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: larger than the 1024 KiB a QA script may have");
    EXPECT_FALSE(QaScript::load("/nonexistent/\x07.qa", error));
    EXPECT_EQ(error, "/nonexistent/\\x07.qa: cannot be read");
}

TEST(QaScriptRun, StoresParsedValuesAndWaitsExactly) {
    Host host;
    host.h.runtime().activate(std::make_unique<engine::Scene>("Empty"));
    std::string error;
    auto script = QaScript::parse(
        "set-int coins -7\naxis Horizontal 0.5\nwait 0.05\nexpect-int coins -7\n"
        "frames 2\nexpect-int coins 8\n",
        "t.qa", error);
    ASSERT_TRUE(script) << error;
    // The first tick runs straight through set-int and axis and stops at the wait, so their
    // effects are visible although no time has passed.
    EXPECT_EQ(script->tick(host, 0.0f), QaScript::Status::Running);
    EXPECT_EQ(host.h.store().getInt("coins", 0), -7);
    ASSERT_EQ(host.axes.size(), 1u);
    EXPECT_FLOAT_EQ(host.axes[0].second, 0.5f);
    EXPECT_EQ(script->tick(host, 0.03f), QaScript::Status::Running);  // 0.02 s still to wait
    EXPECT_EQ(script->tick(host, 0.03f), QaScript::Status::Running);  // now in "frames 2"
    EXPECT_EQ(script->tick(host, 0.03f), QaScript::Status::Running);  // one frame of two
    EXPECT_EQ(script->tick(host, 0.03f), QaScript::Status::Failed);
    EXPECT_EQ(script->failure(), "t.qa:6: expect-int coins 8: the stored value is -7");
}

TEST(QaScriptRun, AutopilotSwitchesInScriptOrder) {
    Host host;
    host.h.runtime().activate(std::make_unique<engine::Scene>("Empty"));
    std::string error;
    auto script = QaScript::parse("autopilot on\nframes 1\nautopilot off\n", "t.qa", error);
    ASSERT_TRUE(script) << error;
    script->tick(host, 0.0f);
    EXPECT_EQ(host.autopilot, std::vector<bool>{true});
    script->tick(host, 0.02f);
    script->tick(host, 0.02f);
    // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(host.autopilot, (std::vector<bool>{true, false}));
}

/// A canvas with a button, a label, and a panel that can be moved over the button.
struct UiScene : ::testing::Test {
    // Declaration order matters: the scene is created through the host, and the canvas through the
    // scene.
    Host host;
    engine::Scene& scene = host.h.runtime().activate(std::make_unique<engine::Scene>("UI"));
    engine::Node* canvas = scene.createRoot("Canvas");
    engine::Node* button = nullptr;
    engine::Node* panel = nullptr;
    int clicks = 0;

    UiScene() {
        engine::Screen::setSize(1280, 720);
        canvas->addComponent<engine::ui::Canvas>();
        // Button and panel are 600 units apart and 200 wide, so they start without overlapping.
        button = widget("Button", {-300, 0});
        button->addComponent<engine::ui::Button>()->onClick.connect([this] { ++clicks; });
        panel = widget("Panel", {300, 0});
        engine::Node* label = canvas->createChild("Label");
        label->addComponent<engine::ui::RectTransform>();
        label->addComponent<engine::ui::Text>()->text = "hello";
        host.h.step();
    }
    engine::Node* widget(const char* name, glm::vec2 at) {
        engine::Node* n = canvas->createChild(name);
        auto* rect = n->addComponent<engine::ui::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = {200, 100};
        n->addComponent<engine::ui::Image>();
        return n;
    }
    // Gives the panel the button's position; both have the same size, so it hides the button
    // completely. No frame is stepped before the next click, so the hit test must work from the
    // current position.
    void coverButton() { panel->getComponent<engine::ui::RectTransform>()->anchoredPosition = {-300, 0}; }
    // Runs one tick of zero length, enough for scripts without waits. The failure text is copied
    // out because the script ends with this call, and each run replaces the previous text.
    QaScript::Status run(const std::string& text) {
        std::string error;
        auto script = QaScript::parse(text, "ui.qa", error);
        EXPECT_TRUE(script) << error;
        const QaScript::Status s = script->tick(host, 0.0f);
        failure = script->failure();
        return s;
    }
    std::string failure;
};

TEST_F(UiScene, ScriptClickGoesThroughTheHitTest) {
    EXPECT_EQ(run("click /Canvas/Button"), QaScript::Status::Finished);
    EXPECT_EQ(clicks, 1);
    coverButton();
    EXPECT_EQ(run("click /Canvas/Button"), QaScript::Status::Failed);
    EXPECT_EQ(failure, "ui.qa:1: click /Canvas/Button: the button is covered by \"/Canvas/Panel\"");
    EXPECT_EQ(clicks, 1);
    panel->getComponent<engine::ui::Image>()->raycastTarget = false;  // a panel that lets hits through
    EXPECT_EQ(run("click /Canvas/Button"), QaScript::Status::Finished);
    EXPECT_EQ(clicks, 2);
    button->getComponent<engine::ui::Button>()->interactable = false;
    EXPECT_EQ(run("click /Canvas/Button"), QaScript::Status::Failed);
    EXPECT_NE(failure.find("not interactable"), std::string::npos);
    // The button is still not interactable at this point, so the expected message also fixes that
    // being inactive is reported first.
    button->setActive(false);
    EXPECT_EQ(run("click /Canvas/Button"), QaScript::Status::Failed);
    EXPECT_NE(failure.find("not active"), std::string::npos);
}

TEST_F(UiScene, HarnessClickGoesThroughTheHitTest) {
    EXPECT_TRUE(host.h.click("/Canvas/Button"));
    coverButton();
    EXPECT_FALSE(host.h.click("/Canvas/Button"));
    EXPECT_FALSE(host.h.click("/Canvas/Label"));  // a label is no button
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScene, ExpectTextFailsOnAnInactiveLabel) {
    EXPECT_EQ(run("expect-text /Canvas/Label hello"), QaScript::Status::Finished);
    host.h.find("/Canvas/Label")->setActive(false);
    // The label still holds "hello", so only its inactive state can cause this failure.
    EXPECT_EQ(run("expect-text /Canvas/Label hello"), QaScript::Status::Failed);
    EXPECT_EQ(failure, "ui.qa:1: expect-text /Canvas/Label hello: the node is inactive");
}

}  // namespace
}  // namespace app
