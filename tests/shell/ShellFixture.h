#pragma once
// A headless game on the real content, with the shell's process-wide state reset.

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "shell/LoadScene.h"
#include "shell/ShellServices.h"
#include "shell/ZN_GameController.h"
#include "shell/ZN_SaveData.h"
#include "tests/shell/StubShellServices.h"
#include "tests/support/EnemyForces.h"

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() {
        app::registerAllTypes();
        ShellServices::clear();
        ZN_SaveData::Instance().CurrentLevel = 1;
        LoadScene::SceneName.clear();
        engine::Random::seed(7);
    }
    ~ShellFixture() override { ShellServices::clear(); }

    engine::testing::Harness h;
    ZN_SaveData& data = ZN_SaveData::Instance();
    /// Owner of the stub services the tests install; lives across scene loads until destroyed.
    engine::Node* services = h.runtime().persistentScene().createRoot("StubServices");
    StubAds stubAds;
    StubReviewPrompt stubReview;

    /// Loads the gameplay scene for `level` and runs its first frame.
    /// Plays a level of the gameplay scene. Its enemy force is switched off unless `withEnemies`:
    /// the shell's clock and outcomes are tested here, and a fight must not decide them first.
    ZN_GameController& playLevel(int level, bool withEnemies = false) {
        data.CurrentLevel = level;
        EXPECT_TRUE(h.load("ZN_Gameplay"));
        if (!withEnemies) {
            EXPECT_TRUE(switchOffEnemyForces(h, level)) << "level " << level;
        }
        h.step();
        EXPECT_NE(ZN_GameController::instance(h.runtime()), nullptr);
        return *ZN_GameController::instance(h.runtime());
    }
    std::string timerText() { return h.textAt("/Canvas/HUD/TimeGroup/Timer/Text"); }
    bool active(const char* path) {
        engine::Node* n = h.find(path);
        return n && n->activeInHierarchy();
    }
};
