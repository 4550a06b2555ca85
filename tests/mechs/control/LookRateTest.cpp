// How far the player's aim turns the torso: a drag by the fraction of the screen dragged, a look
// stick at a rate per second, the same at any frame rate and on any screen width.

#include <gtest/gtest.h>

#include <cmath>

#include "../MechFixture.h"
#include "combat/Vehicle.h"
#include "engine/core/Screen.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "mechs/control/ControlTypes.h"
#include "mechs/control/MechInputSimple.h"
#include "radar/RadarTypes.h"

namespace Halden::Skirmish {
namespace {

float yawOf(const engine::Node& n) {
    const glm::vec3 f = n.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

/// The default bindings with the look stick axes the mech input reads.
engine::input::InputBindings bindingsWithLookStick() {
    engine::input::InputBindings b = engine::input::InputBindings::defaults();
    for (std::string_view name :
         {MechInputSimple::kStickLookHorizontalAxis, MechInputSimple::kStickLookVerticalAxis}) {
        if (b.findAxis(name)) continue;
        engine::input::AxisBinding axis;
        axis.name = std::string(name);
        b.axes.push_back(axis);
    }
    return b;
}

enum class Aim { Stick, Drag };

class LookRate : public testing::MechFixture {
protected:
    LookRate() {
        Radar::registerRadarTypes();
        registerControlTypes();
        input_ = rt_.addService(std::make_unique<engine::input::InputService>(bindingsWithLookStick()));
    }
    ~LookRate() override { engine::Screen::setSize(1280, 720); }

    /// Degrees per second the torso turns at `fps` on a `width`-pixel screen, with the stick held
    /// fully right or a drag of a fifth of the screen width per second, measured over one second
    /// after half a second of settling.
    float turnRate(Aim aim, float fps, int width, float sensitivity = 1.0f) {
        engine::Screen::setSize(width, width * 9 / 16);
        MechController* robot = this->mech<MechController>(glm::vec3(nextX_, 0.0f, 0.0f));
        nextX_ += 30.0f;
        auto* vehicle = robot->node()->addComponent<Vehicle>();
        auto* input = node("PlayerInput", glm::vec3(0.0f))->addComponent<MechInputSimple>();
        input->startingVehicle = vehicle;
        input->SetLookRotationSpeed(input->LookRotationSpeed() * sensitivity);
        const float dt = 1.0f / fps;
        engine::input::ScriptedInput& script = input_->system().scripted();
        const engine::Node& torso = *robot->lookController->horizontalPivot;
        const int settle = static_cast<int>(0.5f * fps);
        const int measured = static_cast<int>(fps);
        float turned = 0.0f;
        float last = yawOf(torso);
        for (int i = 0; i < settle + measured; ++i) {
            if (aim == Aim::Stick) {
                script.setAxis(MechInputSimple::kStickLookHorizontalAxis, 1.0f);
            } else {
                script.moveMouse(glm::vec2(0.2f * static_cast<float>(width) * dt, 0.0f));
            }
            rt_.frame(dt);
            const float yaw = yawOf(torso);
            if (i >= settle) turned += std::remainder(yaw - last, 360.0f);
            last = yaw;
        }
        script.clearAxes();
        input->DisableInput();
        return turned / (static_cast<float>(measured) * dt);
    }

    engine::input::InputService* input_ = nullptr;
    float nextX_ = 0.0f;
};

TEST_F(LookRate, TheSameAimTurnsTheTorsoAlikeAtAnyFrameRateAndScreenWidth) {
    struct Case {
        Aim aim;
        float degreesPerSecond;
    };
    // A full stick: 180 degrees per second; a fifth of the screen per second: 100 / 5.
    for (const Case c : {Case{Aim::Stick, 180.0f}, Case{Aim::Drag, 20.0f}}) {
        for (const int width : {1280, 1920, 2400}) {
            for (const float fps : {30.0f, 60.0f, 120.0f, 144.0f}) {
                EXPECT_NEAR(turnRate(c.aim, fps, width), c.degreesPerSecond, 0.02f * c.degreesPerSecond)
                    << (c.aim == Aim::Stick ? "stick" : "drag") << " at " << fps << " fps, " << width
                    << " px";
            }
        }
    }
}

TEST_F(LookRate, TheSensitivitySettingScalesStickAndDragAlike) {
    for (const Aim aim : {Aim::Stick, Aim::Drag}) {
        const float normal = turnRate(aim, 60.0f, 1920);
        EXPECT_NEAR(turnRate(aim, 60.0f, 1920, 2.0f), 2.0f * normal, 0.02f * normal);
        EXPECT_NEAR(turnRate(aim, 144.0f, 2400, 0.4f), 0.4f * normal, 0.02f * normal);
    }
}

}  // namespace
}  // namespace Halden::Skirmish
