// What the player sees in the real gameplay scene while the robot walks, at display rates that do
// not divide the 50 Hz physics: every drawn frame moves the robot and the chase camera, by even
// steps. The poses are read while the frame is presented, as the renderer reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "app/Registration.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Service.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/Harness.h"
#include "shell/ShellServices.h"
#include "shell/ZN_SaveData.h"
#include "tests/support/EnemyForces.h"

namespace Halden::Skirmish {
namespace {

using engine::input::KeyCode;

/// Records where the robot and the camera stand while each frame is presented.
class DrawnPoses final : public engine::Service {
public:
    engine::Ref<engine::Node> robot;
    engine::Ref<engine::Node> camera;
    bool recording = false;
    std::vector<glm::vec3> robotAt;
    std::vector<glm::vec3> cameraAt;

    void present(engine::Runtime&) override {
        if (!recording || !robot || !camera) return;
        robotAt.push_back(robot->position());
        cameraAt.push_back(camera->position());
    }
};

struct Steps {
    std::vector<float> lengths;  ///< frame-to-frame distances
    int still = 0;               ///< frames that did not move
    float mean = 0.0f;
    float worstDeviation = 0.0f;  ///< largest |length - mean| / mean
};

Steps stepsOf(const std::vector<glm::vec3>& at) {
    Steps s;
    for (std::size_t i = 1; i < at.size(); ++i) {
        const float d = glm::distance(at[i], at[i - 1]);
        s.lengths.push_back(d);
        s.still += d < 1e-5f;
    }
    if (s.lengths.empty()) return s;
    s.mean = std::accumulate(s.lengths.begin(), s.lengths.end(), 0.0f) / float(s.lengths.size());
    for (float d : s.lengths)
        s.worstDeviation = std::max(s.worstDeviation, std::abs(d - s.mean) / std::max(s.mean, 1e-6f));
    return s;
}

void print(const char* what, int hz, const Steps& s) {
    const auto [lo, hi] = std::minmax_element(s.lengths.begin(), s.lengths.end());
    std::printf("%s at %d Hz: %d of %zu frames still; steps %.4f..%.4f m, mean %.4f m, worst %.0f %%\n", what,
                hz, s.still, s.lengths.size(), *lo, *hi, s.mean, 100.0f * s.worstDeviation);
}

/// Walks the player's robot forward at a display rate of `hz` and records two seconds of frames.
DrawnPoses walk(int hz) {
    app::registerAllTypes();
    ShellServices::clear();
    engine::testing::Harness::Options options;
    options.frameTime = 1.0f / float(hz);
    engine::testing::Harness h(options);
    auto* drawn = h.runtime().addService(std::make_unique<DrawnPoses>());
    // Level 1: its spawn point faces straight up the north-south street, clear for the whole walk.
    ZN_SaveData::Instance().CurrentLevel = 0;
    EXPECT_TRUE(h.load("ZN_Gameplay"));
    switchOffEnemyForces(h);
    h.advance(1.0f);  // placed and landed
    drawn->robot = engine::Ref<engine::Node>(h.find("/Robots/Robot0"));
    drawn->camera = engine::Ref<engine::Node>(h.find("/PlayerCamera/MainCamera"));
    h.input().keyDown(KeyCode::W);
    h.advance(2.0f);  // up to walking speed, the camera settled behind
    drawn->recording = true;
    drawn->robotAt.reserve(std::size_t(2 * hz + 1));
    drawn->cameraAt.reserve(std::size_t(2 * hz + 1));
    h.advance(2.0f);
    drawn->recording = false;
    DrawnPoses out;
    out.robotAt = drawn->robotAt;
    out.cameraAt = drawn->cameraAt;
    ShellServices::clear();
    return out;
}

TEST(SmoothView, EveryDrawnFrameMovesTheWalkingRobotAndTheCameraEvenly) {
    for (const int hz : {60, 144, 30}) {
        SCOPED_TRACE(hz);
        const DrawnPoses poses = walk(hz);
        ASSERT_GE(poses.robotAt.size(), std::size_t(2 * hz - 1));
        const Steps robot = stepsOf(poses.robotAt);
        const Steps camera = stepsOf(poses.cameraAt);
        print("robot", hz, robot);
        print("camera", hz, camera);
        ASSERT_GT(robot.mean * float(hz), 3.0f) << "the robot walks";
        EXPECT_EQ(robot.still, 0) << "frames where the drawn robot stood still";
        EXPECT_EQ(camera.still, 0) << "frames where the camera stood still";
        // Walking at a steady pace, each frame's step is close to the average one (a step that
        // holds back or doubles up is a hitch the eye sees).
        EXPECT_LT(robot.worstDeviation, 0.05f);
        EXPECT_LT(camera.worstDeviation, 0.05f);
    }
}

}  // namespace
}  // namespace Halden::Skirmish
