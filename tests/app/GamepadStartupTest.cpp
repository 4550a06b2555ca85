// A game controller reaches the shipped game: the app's own start-up opens a pad that is
// plugged in before it starts, reads it every frame and walks the robot with its stick (a headless run reads
// it only when allowed in the background, as SDL does for a window without the focus); the mapping databases
// are loaded and counted in the log.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <glm/geometric.hpp>

#include "app/Game.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Rigidbody.h"
#include "tests/support/VirtualPad.h"

namespace {

class GamepadStartup : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironstride_pad_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        if (joysticks) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        std::filesystem::remove_all(dir);
    }

    /// Plugs a virtual game controller in with its left stick pushed forward.
    void plugPadPushedForward() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        joysticks = true;
        SDL_VirtualJoystickDesc desc = tests::virtualPadDescription("Ironstride start-up pad");
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    }

    /// Two seconds of the gameplay scene, headless, through the app's whole start-up; returns
    /// the player's robot's walking speed at the end (m/s, along the ground).
    float walkingSpeed() {
        app::Options options;
        options.headless = true;
        options.scene = "ZN_Gameplay";
        options.frames = 120;
        options.dataDir = dir / "data";
        app::Game game(options);
        EXPECT_EQ(game.run(), 0);
        const engine::Node* robot = game.runtime().find("/Robots/Robot0");
        const engine::Rigidbody* body = robot ? robot->getComponentInChildren<engine::Rigidbody>() : nullptr;
        if (!body) {
            ADD_FAILURE() << "no player robot with a body";
            return 0.0f;
        }
        glm::vec3 v = body->velocity();
        v.y = 0.0f;
        return glm::length(v);
    }

    /// Mapping lines of the shipped database that are meant for this platform.
    static int shippedMappingsForThisPlatform() {
        std::ifstream in(engine::ContentLibrary::defaultRoot() / "gamecontrollerdb.txt");
        const std::string platform = std::string("platform:") + SDL_GetPlatform() + ",";
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#' &&
                (line.find(platform) != std::string::npos || line.find("platform:") == std::string::npos))
                ++count;
        return count;
    }

    std::filesystem::path dir;
    bool joysticks = false;
    int device = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(GamepadStartup, APadPresentAtStartWalksTheRobotAndTheMappingsAreCounted) {
    // Headless, no window has the focus: controllers are read only when allowed in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const auto playerFile = dir / "my-pads.txt";
    std::ofstream(playerFile) << "03000000aa0a0000bb0b000001000000,My Pad,a:b0,b:b1,leftx:a0,lefty:a1,\n";
    ::setenv("SDL_GAMECONTROLLERCONFIG_FILE", playerFile.c_str(), 1);
    plugPadPushedForward();
    engine::log::Capture capture;
    EXPECT_GT(walkingSpeed(), 2.0f) << "the stick did not reach the robot";
    const int shipped = shippedMappingsForThisPlatform();
    ASSERT_GT(shipped, 0);
    EXPECT_EQ(capture.countContaining(
                  engine::log::Level::Info,
                  "Game controllers: 1 connected, " + std::to_string(shipped + 1) + " mappings loaded"),
              1);
    EXPECT_EQ(
        capture.countContaining(engine::log::Level::Info, "gamecontrollerdb.txt: " + std::to_string(shipped) +
                                                              ", " + playerFile.string() + ": 1"),
        1);
}

TEST_F(GamepadStartup, HeadlessRunsLeaveAPadAloneUnlessAllowedInTheBackground) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    plugPadPushedForward();
    engine::log::Capture capture;
    EXPECT_LT(walkingSpeed(), 0.5f);
    EXPECT_EQ(capture.countContaining(engine::log::Level::Info, "Game controllers: 0 connected"), 1);
}

}  // namespace
