// The whole game as a player meets it, twice: splash, menus, level 1 of the first mode with the
// robot's AI at the controls, until the level is decided. The same seed plays the same game
// (same outcome on the same frame, same state in every node and component, same stored data),
// on one physics thread or two; another seed plays another game, so the comparison can fail.

#include <gtest/gtest.h>

#include <string>

#include "aiming/GimballedVehicleAutoAim.h"
#include "app/Registration.h"
#include "camera/vehicle/PlayerVehicleLink.h"
#include "engine/core/Log.h"
#include "engine/testing/GameStateHash.h"
#include "engine/testing/Harness.h"
#include "mechs/control/GeneralInput.h"
#include "shell/LoadScene.h"
#include "shell/ShellServices.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_GameController.h"
#include "shell/ZN_SaveData.h"

namespace battle {
namespace {

using namespace Halden::Skirmish;
using engine::testing::Harness;

struct Played {
    ZN_GameController::Outcome outcome = ZN_GameController::Outcome::Playing;
    int decidedOnFrame = -1;  ///< frames after the robot was handed to its AI
    std::vector<engine::testing::StatePart> state;
    std::string stored;  ///< the player's stored progress
};

bool click(Harness& h, const char* path, int framesAfter) {
    const bool clicked = h.click(path);
    h.step(framesAfter);
    return clicked;
}

/// Hands the player's robot to its AI controls, as the game's autopilot does.
bool engageAutopilot(Harness& h) {
    auto* link = h.runtime().findFirst<PlayerVehicleLink>();
    if (!link || !link->node()->parent()) return false;
    engine::Node* controls = link->node();
    engine::Node* ai = controls->parent()->find("AIControls");
    if (!ai) return false;
    for (const auto& c : controls->components()) {
        if (dynamic_cast<GeneralInput*>(c.get()) || dynamic_cast<Mechs::GimballedVehicleAutoAim*>(c.get()))
            c->setEnabled(false);
    }
    ai->setActive(true);
    return true;
}

std::string storedProgress(engine::Store& store) {
    std::string out;
    for (const char* key : {"coins", "Level", "Mode", "playMode", "selectedPlayer"})
        out += std::string(key) + "=" + std::to_string(store.getInt(key, -1)) + " ";
    return out;
}

Played play(std::uint64_t seed, int physicsThreads) {
    // The shell keeps some state for the whole process; a run in a fresh process starts so.
    ShellServices::clear();
    ZN_SaveData::Instance().CurrentLevel = 0;
    LoadScene::SceneName.clear();

    Harness h({.physicsThreads = physicsThreads, .seed = seed});
    Played p;
    h.store().setInt(keys::kPolicyAgreed, 1);  // consent given on an earlier run
    EXPECT_TRUE(h.load("ZN_Splash"));
    h.advance(5.2f);
    EXPECT_TRUE(click(h, "/Canvas/Play", 2));
    EXPECT_TRUE(click(h, "/Canvas/Selection/Play", 3));
    EXPECT_TRUE(click(h, "/Canvas/ModeSelection/Mode1", 0));
    EXPECT_TRUE(click(h, "/Canvas/LevelSelection/Levels/1", 5));
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_Gameplay");
    EXPECT_TRUE(engageAutopilot(h));

    constexpr int kMaxFrames = 45 * 60;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        h.step();
        const ZN_GameController* game = ZN_GameController::instance(h.runtime());
        if (game && game->outcome() != ZN_GameController::Outcome::Playing) {
            p.outcome = game->outcome();
            p.decidedOnFrame = frame;
            break;
        }
    }
    h.step(30);  // the outcome's panels, reward and store writes
    p.state = engine::testing::describeGameState(h.runtime());
    p.stored = storedProgress(h.store());
    return p;
}

void expectSameGame(const Played& a, const Played& b, const std::string& what) {
    EXPECT_EQ(a.outcome, b.outcome) << what;
    EXPECT_EQ(a.decidedOnFrame, b.decidedOnFrame) << what;
    EXPECT_EQ(a.stored, b.stored) << what;
    const engine::testing::StatePart* d = engine::testing::firstDifference(a.state, b.state);
    EXPECT_EQ(d, nullptr) << what << ": first difference at " << (d ? d->what : "");
}

TEST(GameplayDeterminism, MenusToLevelOneWithTheAutopilotPlaysTheSameGameForTheSameSeed) {
    engine::log::setLevel(engine::log::Level::Warn);
    app::registerAllTypes();
    const Played first = play(5, 1);
    ASSERT_EQ(first.outcome, ZN_GameController::Outcome::Completed);
    EXPECT_GT(first.decidedOnFrame, 60);  // a fight, not an instant win
    EXPECT_GT(first.state.size(), 1000u);
    EXPECT_NE(first.stored.find("coins="), std::string::npos);

    expectSameGame(first, play(5, 1), "again on one thread");
    expectSameGame(first, play(5, 2), "on two physics threads");

    // The comparison sees a different game: another seed changes the AI's choices.
    const Played other = play(6, 1);
    EXPECT_NE(engine::testing::firstDifference(first.state, other.state), nullptr);
}

}  // namespace
}  // namespace battle
