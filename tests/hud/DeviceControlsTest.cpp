// Controls that fit the device: the touch plates stay hidden with mouse and keyboard or a
// controller until a touch comes, and the key and button hints show once a run.

#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"
#include "hud/ControlHints.h"
#include "hud/TouchControlsDisplay.h"
#include "tests/hud/HudFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

using engine::input::TouchControls;

class DeviceControls : public HudFixture {
protected:
    DeviceControls() { resetDevice(); }
    ~DeviceControls() override { resetDevice(); }
    static void resetDevice() {
        TouchControls::resetTouchSeen();
        TouchControls::setTouchScreenDevice(false);
    }

    /// A plates node as the gameplay scene draws them: a stick and a button under the display.
    engine::Node* plates() {
        engine::Node* n = canvasNode_->createChild("TouchControls");
        n->createChild("MoveStick");
        n->createChild("Jump");
        n->addComponent<TouchControlsDisplay>();
        return n;
    }
    static bool allShown(engine::Node* n, bool shown) {
        for (std::size_t i = 0; i < n->childCount(); ++i) {
            if (n->child(i)->activeSelf() != shown) return false;
        }
        return true;
    }
    engine::Node* hints(float seconds) {
        engine::Node* n = canvasNode_->createChild("Hints");
        engine::Node* strip = n->createChild("Strip");
        auto* c = n->addComponent<ControlHints>();
        c->hints = strip;
        c->showSeconds = seconds;
        return strip;
    }
};

TEST_F(DeviceControls, PlatesStayHiddenUntilTheFirstTouchThenStay) {
    engine::Node* p = plates();
    h_.step(3);
    EXPECT_TRUE(allShown(p, false));
    h_.input().touchBegin(0, {900, 300});
    h_.step(2);
    EXPECT_TRUE(allShown(p, true));
    h_.input().touchEnd(0);
    h_.step(2);
    EXPECT_TRUE(allShown(p, true));  // back on the mouse: the plates a touch player needs stay
}

TEST_F(DeviceControls, ATouchDeviceShowsThePlatesFromTheStart) {
    TouchControls::setTouchScreenDevice(true);
    engine::Node* p = plates();
    h_.step();
    EXPECT_TRUE(allShown(p, true));
}

TEST_F(DeviceControls, KeyHintsShowOnceForTheirTimeAndNeverAgain) {
    engine::Node* first = hints(0.5f);
    h_.step();
    EXPECT_TRUE(first->activeSelf());
    h_.advance(0.6f);
    EXPECT_FALSE(first->activeSelf());
    engine::Node* second = hints(0.5f);  // the next level's HUD
    h_.step();
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(h_.store().getInt(kControlHintsShownKey, 0), 1);  // remembered for the next run
}

TEST_F(DeviceControls, KeyHintsStayAwayFromTouchPlayers) {
    plates();
    engine::Node* strip = hints(5.0f);
    h_.step();
    ASSERT_TRUE(strip->activeSelf());
    h_.input().touchBegin(0, {900, 300});  // a touch puts them away at once
    h_.step(2);
    EXPECT_FALSE(strip->activeSelf());

    h_.store().remove(kControlHintsShownKey);  // a player who has not seen them yet
    engine::Node* onTouch = hints(5.0f);       // a fight that starts with the plates up
    h_.step();
    EXPECT_FALSE(onTouch->activeSelf());
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
