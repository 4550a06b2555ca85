#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "shell/ZN_PlayerSelection.h"
#include "tests/shell/ShellFixture.h"

namespace {

class PlayerSelection : public ShellFixture {
protected:
    ZN_PlayerSelection& open() {
        EXPECT_TRUE(h.load("ZN_PlayerSelection"));
        h.step();
        EXPECT_NE(ZN_PlayerSelection::instance, nullptr);
        return *ZN_PlayerSelection::instance;
    }
    /// Shows robot `index` by pressing Next from the first one.
    void browseTo(int index) {
        for (int i = 0; i < index; ++i)
            EXPECT_TRUE(h.click("/Canvas/Selection/Next"));
    }
    static constexpr const char* kPlay = "/Canvas/Selection/Play";
};

TEST_F(PlayerSelection, FiveRobotsWithTheFirstOwnedAndTheOthersLocked) {
    ZN_PlayerSelection& screen = open();
    ASSERT_EQ(screen.Players.size(), 5u);
    EXPECT_FALSE(screen.Players[0].Locked);
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(screen.Players[i].Locked) << i;
    EXPECT_TRUE(active(kPlay));
    EXPECT_FALSE(active("/Canvas/Selection/Prev"));
    EXPECT_TRUE(active("/Robots/Robot0"));
    browseTo(4);
    EXPECT_FALSE(active("/Canvas/Selection/Next"));  // the last robot
    EXPECT_TRUE(active("/Robots/Robot4"));
    EXPECT_FALSE(active("/Robots/Robot0"));
    EXPECT_FALSE(active(kPlay));
    EXPECT_EQ(h.textAt("/Canvas/Selection/Stats/Name"), screen.Players[4].Name);
}

TEST_F(PlayerSelection, BuyingChecksTheBalanceFirstAndWritesNothingWhenShort) {
    struct Case {
        const char* what;
        int robot;  // 1: 500 coins, 2: 20 gems
        int coins, gems;
        bool bought;
        int coinsAfter, gemsAfter;
    };
    const Case cases[] = {
        {"exactly enough coins", 1, 500, 3, true, 0, 3},
        {"one coin short", 1, 499, 900, false, 499, 900},
        {"exactly enough gems, coins untouched", 2, 77, 20, true, 77, 0},
        {"one gem short", 2, 5000, 19, false, 5000, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.store().removeAll();
        data.setCoins(c.coins);
        data.setGems(c.gems);
        ZN_PlayerSelection& screen = open();
        browseTo(c.robot);
        const std::string buy = c.robot == 1 ? "/Canvas/Selection/Buy" : "/Canvas/Selection/BuyGems";
        ASSERT_TRUE(h.click(buy));
        EXPECT_EQ(data.Coins(), c.coinsAfter);
        EXPECT_EQ(data.Gems(), c.gemsAfter);
        const std::string key = "UnlockedPlayer" + std::to_string(screen.Players[c.robot].playerID);
        EXPECT_EQ(h.store().has(key), c.bought);
        EXPECT_EQ(active(kPlay), c.bought);  // the play button shows at once after a purchase
        EXPECT_EQ(active("/Canvas/Selection/Price"), !c.bought);
    }
}

TEST_F(PlayerSelection, ABoughtRobotStaysBoughtAcrossARestart) {
    data.setCoins(600);
    open();
    browseTo(1);
    ASSERT_TRUE(h.click("/Canvas/Selection/Buy"));
    // A new run opens the same file afresh.
    const std::filesystem::path file = h.store().path();
    ASSERT_FALSE(file.empty());
    std::unique_ptr<engine::Store> reopened = engine::Store::open(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getString("UnlockedPlayer1", ""), "Purchased");
    EXPECT_EQ(reopened->getInt("coins", -1), 100);
    reopened.reset();
    open();
    browseTo(1);
    EXPECT_TRUE(active(kPlay));
}

TEST_F(PlayerSelection, TheStoreDecidesOwnershipExceptForTheFirstRobot) {
    h.store().setString("UnlockedPlayer0", "nope");  // never read for position 0
    h.store().setString("UnlockedPlayer3", "Purchased");
    ZN_PlayerSelection& screen = open();
    EXPECT_FALSE(screen.Players[0].Locked);
    EXPECT_FALSE(screen.Players[3].Locked);
    EXPECT_TRUE(screen.Players[2].Locked);
}

TEST_F(PlayerSelection, StatBarsCloseThirtyPercentOfTheGapEachFrame) {
    ZN_PlayerSelection& screen = open();
    h.step(60);
    auto* speed = h.find("/Canvas/Selection/Stats/Speed/Back/Fill")->getComponent<engine::ui::Image>();
    const float from = speed->fillAmount;
    EXPECT_NEAR(from, screen.Players[0].Speed / 100.0f, 1e-3f);
    ASSERT_TRUE(h.click("/Canvas/Selection/Next"));
    h.step(10);
    const float to = screen.Players[1].Speed / 100.0f;
    EXPECT_NEAR((speed->fillAmount - from) / (to - from), 1.0f - std::pow(0.7f, 10.0f), 1e-3f);
}

TEST_F(PlayerSelection, VideoRobotAsksForTheVideoAndUnlocksOnlyOnTheReward) {
    ZN_PlayerSelection& screen = open();
    browseTo(3);
    EXPECT_FALSE(h.click("/Canvas/Selection/BuyVideo"));  // inactive without an orchestrator
    std::vector<std::string> asked;
    ShellServices::rewardVideo.install(*services, [&](const std::string& k) { asked.push_back(k); });
    h.step();
    ASSERT_TRUE(h.click("/Canvas/Selection/BuyVideo"));
    EXPECT_EQ(asked, std::vector<std::string>{"buyWithWatchVideo"});
    EXPECT_TRUE(screen.Players[3].Locked);
    screen.buyWithWatchVideo();
    EXPECT_FALSE(screen.Players[3].Locked);
    EXPECT_EQ(h.store().getString("UnlockedPlayer3", ""), "Purchased");
    EXPECT_TRUE(active(kPlay));
}

TEST_F(PlayerSelection, ConfirmStoresThePositionAndLoadsLevelSelectionExactlyOnce) {
    h.store().setString("UnlockedPlayer9", "Purchased");
    ZN_PlayerSelection& screen = open();
    screen.Players[3].playerID = 9;  // the position is stored, not the id
    browseTo(3);
    ASSERT_TRUE(h.click(kPlay));
    screen.PlayLevel();  // a second press while loading
    EXPECT_EQ(data.finalPlayer(), 3);
    ASSERT_TRUE(h.runUntil([&] { return h.runtime().activeSceneName() == "ZN_LevelSelection"; }, 1.0f));
    engine::Scene* scene = h.runtime().activeScene();
    h.step(30);
    EXPECT_EQ(h.runtime().activeScene(), scene);
}

TEST_F(PlayerSelection, BackLoadsTheMainMenu) {
    open();
    ASSERT_TRUE(h.click("/Canvas/Selection/Back"));
    h.step();
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_MainMenu");
}

}  // namespace
