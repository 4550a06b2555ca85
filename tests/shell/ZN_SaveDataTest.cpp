#include <sqlite3.h>

#include "engine/core/Log.h"
#include "shell/StoredKeys.h"
#include "tests/shell/ShellFixture.h"

namespace {

using SaveData = ShellFixture;

TEST_F(SaveData, FreshInstallDefaults) {
    EXPECT_EQ(data.Coins(), 0);
    EXPECT_EQ(data.Gems(), 0);
    EXPECT_EQ(data.Level(), 1);
    EXPECT_EQ(data.ModeID(), 1);
    EXPECT_EQ(data.finalPlayer(), 0);
    EXPECT_EQ(h.store().getInt(keys::kMode, 0), 0);
    EXPECT_EQ(data.CurrentLevel, 1);
}

TEST_F(SaveData, WritesGoStraightToTheStoreAndNotifyEveryTime) {
    int cash = 0, gemsSeen = 0, coinsSeenInListener = -1;
    engine::ScopedConnection c1 = ZN_SaveData::allCashUpdate.connect([&] {
        ++cash;
        coinsSeenInListener = data.Coins();  // the listener sees the new value
    });
    engine::ScopedConnection c2 = ZN_SaveData::allGemsUpdate.connect([&] { ++gemsSeen; });
    data.setCoins(40);
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(coinsSeenInListener, 40);
    data.setCoins(40);  // same value: still one notification
    EXPECT_EQ(cash, 2);
    EXPECT_EQ(gemsSeen, 0);
    data.setGems(3);
    EXPECT_EQ(gemsSeen, 1);
    EXPECT_EQ(h.store().getInt("coins", 0), 40);
    EXPECT_EQ(h.store().getInt("gems", 0), 3);
    h.store().setInt("coins", 7);  // no cached copy
    EXPECT_EQ(data.Coins(), 7);
    data.setLevel(4);
    data.setModeID(3);
    data.setfinalPlayer(2);
    EXPECT_EQ(h.store().getInt("Level", 0), 4);
    EXPECT_EQ(h.store().getInt("playMode", 0), 3);
    EXPECT_EQ(h.store().getInt("selectedPlayer", 0), 2);
}

TEST_F(SaveData, RuleKeysConcatenateDecimalsSoSomeCoincide) {
    EXPECT_EQ(keys::colorPurchased(1, 12), "colorPurchased112");
    EXPECT_EQ(keys::colorPurchased(11, 2), keys::colorPurchased(1, 12));
    EXPECT_EQ(keys::playerColor(3), "PlayerColor3playerStats");
    EXPECT_EQ(keys::unlockedPlayer(5), "UnlockedPlayer5");
    EXPECT_EQ(keys::vehicleModuleLoadout(0), "VehicleModuleLoadout0");
}

TEST_F(SaveData, ShowAdUsesTheOrchestratorOnlyWhenItExists) {
    data.showAd();  // nothing installed: nothing happens
    int shown = 0;
    ShellServices::showInterstitial = [&] { ++shown; };
    data.showAd();
    EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

// Another connection holding the store's write lock, as a second game process would.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLockHolder() { release(); }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(SaveData, UnsavedBalancesStayPendingAndAreSavedAtTheNextSafePoint) {
    ASSERT_TRUE(data.setCoins(100));
    engine::log::Capture log;
    int cash = 0;
    engine::ScopedConnection c = ZN_SaveData::allCashUpdate.connect([&] { ++cash; });
    WriteLockHolder other(h.store().path());

    EXPECT_FALSE(data.setCoins(data.Coins() + 40));
    EXPECT_FALSE(data.setCoins(data.Coins() + 5));  // builds on the unsaved balance
    EXPECT_FALSE(data.setGems(3));
    EXPECT_EQ(data.Coins(), 145);
    EXPECT_EQ(data.Gems(), 3);
    EXPECT_EQ(cash, 2);
    EXPECT_EQ(h.store().getInt("coins", 0), 100);
    EXPECT_EQ(log.countContaining(engine::log::Level::Warn, "\"coins\" = 140 is not saved yet"), 1);
    EXPECT_EQ(log.countContaining(engine::log::Level::Warn, "is not saved yet"), 2);  // once per balance
    EXPECT_FALSE(data.savePending());                                                 // still locked

    other.release();
    EXPECT_TRUE(data.savePending());
    EXPECT_EQ(h.store().getInt("coins", 0), 145);
    EXPECT_EQ(h.store().getInt("gems", 0), 3);
    h.store().setInt("coins", 7);  // nothing pending any more: reads go to the store again
    EXPECT_EQ(data.Coins(), 7);
    EXPECT_TRUE(data.savePending());
    EXPECT_EQ(h.store().getInt("coins", 0), 7);
}

}  // namespace
