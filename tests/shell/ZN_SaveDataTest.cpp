#include <fmt/format.h>
#include <sqlite3.h>

#include <limits>

#include "engine/core/Log.h"
#include "shell/StoredKeys.h"
#include "tests/shell/ShellFixture.h"

namespace {

using SaveData = ShellFixture;

TEST_F(SaveData, EveryStoredKeyIsItsLiteralString) {
    // Stored data written by earlier versions relies on these exact strings.
    const std::pair<std::string, const char*> cases[] = {
        {keys::kCoins, "coins"},
        {keys::kGems, "gems"},
        {keys::kLevel, "Level"},
        {keys::kPlayMode, "playMode"},
        {keys::kSelectedPlayer, "selectedPlayer"},
        {keys::kMode, "Mode"},
        {keys::kUnlockMode3, "UnlockMode3"},
        {keys::kUnlockMode4, "UnlockMode4"},
        {keys::kOnetime, "Onetime"},
        {keys::kSound, "sound"},
        {keys::kQualityLevel, "QualityLevel"},
        {keys::kPolicyAgreed, "PolicyAgreed"},
        {keys::kSelectedVehicleIndex, "SelectedVehicleIndex"},
        {keys::unlockedPlayer(5), "UnlockedPlayer5"},
        {keys::colorPurchased(1, 12), "colorPurchased112"},
        {keys::colorPurchased(11, 2), "colorPurchased112"},  // the rule makes these coincide
        {keys::tyrePurchased(2, 3), "tyrePurchased23"},
        {keys::spoilerPurchased(0, 10), "spoilerPurchased010"},
        {keys::decalsPurchased(3, 1), "decalsPurchased31"},
        {keys::playerColor(3), "PlayerColor3playerStats"},
        {keys::playerTyres(2), "PlayerTyres2"},
        {keys::playerSpoilers(1), "PlayerSpoilers1"},
        {keys::playerDecals(0), "PlayerDecals0"},
        {keys::vehicleModuleLoadout(0), "VehicleModuleLoadout0"},
    };
    for (const auto& [key, literal] : cases)
        EXPECT_EQ(key, literal);
}

TEST_F(SaveData, AccessorsReadTheirLiteralKeyAndDefaultOnAFreshInstall) {
    struct Case {
        const char* key;
        int (ZN_SaveData::*get)() const;
        int freshDefault;
    };
    // Keys are spelled out here rather than taken from the keys namespace, so a changed constant
    // cannot carry the test along with it.
    const Case cases[] = {
        {"coins", &ZN_SaveData::Coins, 0},
        {"gems", &ZN_SaveData::Gems, 0},
        {"Level", &ZN_SaveData::Level, 1},
        {"playMode", &ZN_SaveData::ModeID, 1},
        {"selectedPlayer", &ZN_SaveData::finalPlayer, 0},
    };
    for (const Case& c : cases) {
        // The default must be read before the key is written. 37 differs from each default, so
        // reading it back shows that the accessor uses this very key.
        EXPECT_EQ((data.*c.get)(), c.freshDefault) << c.key;
        h.store().setInt(c.key, 37);
        EXPECT_EQ((data.*c.get)(), 37) << c.key;
    }
    // Level now holds 37 in the store, while CurrentLevel still has the 1 set by the fixture: the
    // two are separate values.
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

// The store is a file the player can edit: a balance near the int limit takes a credit without
// overflowing, and debits from it stay exact.
TEST_F(SaveData, CreditsStopAtTheLargestBalanceAndSaySo) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    for (const bool coins : {true, false}) {
        const char* key = coins ? "coins" : "gems";
        const auto add = [&](int amount) { return coins ? data.addCoins(amount) : data.addGems(amount); };
        const auto balance = [&] { return coins ? data.Coins() : data.Gems(); };
        SCOPED_TRACE(key);
        engine::log::Capture log;
        h.store().setInt(key, kLargest - 10);
        EXPECT_TRUE(add(10));
        EXPECT_EQ(balance(), kLargest);
        EXPECT_EQ(log.countAtLeast(engine::log::Level::Warn), 0);

        h.store().setInt(key, kLargest - 10);
        EXPECT_TRUE(add(50));
        EXPECT_EQ(balance(), kLargest);
        EXPECT_EQ(h.store().getInt(key, 0), kLargest);
        EXPECT_EQ(log.count(engine::log::Level::Warn,
                            fmt::format("ZN_SaveData: \"{}\" is at its largest value 2147483647; 40 of a "
                                        "credit of 50 could not be added",
                                        key)),
                  1);
        EXPECT_TRUE(add(kLargest));  // saturated already: still no overflow
        EXPECT_EQ(balance(), kLargest);

        EXPECT_FALSE(add(-5));  // a credit is never a hidden debit
        EXPECT_EQ(balance(), kLargest);
        EXPECT_EQ(log.countAtLeast(engine::log::Level::Error), 1);
    }
    data.setCoins(data.Coins() - 1000);  // a buyer's debit after its balance check
    EXPECT_EQ(data.Coins(), kLargest - 1000);
}

// The game never writes a negative balance; one edited into the file counts as an empty wallet
// (one warning) until the next write replaces it.
TEST_F(SaveData, NegativeStoredBalanceCountsAsZero) {
    engine::log::Capture log;
    h.store().setInt("coins", std::numeric_limits<int>::min());
    EXPECT_EQ(data.Coins(), 0);
    EXPECT_EQ(data.Coins(), 0);
    EXPECT_EQ(log.count(engine::log::Level::Warn,
                        "ZN_SaveData: the stored \"coins\" balance -2147483648 is negative; it counts as 0"),
              1);
    EXPECT_TRUE(data.addCoins(50));
    EXPECT_EQ(h.store().getInt("coins", 0), 50);
    EXPECT_EQ(log.countAtLeast(engine::log::Level::Warn), 1);
}

TEST_F(SaveData, ShowAdUsesTheOrchestratorOnlyWhileItLives) {
    data.showAd();  // nothing installed: nothing happens
    int shown = 0;
    stubAds.interstitial = [&] { ++shown; };
    ShellServices::adProvider().install(*services, stubAds);
    EXPECT_TRUE(ShellServices::adProvider().installed());
    data.showAd();
    EXPECT_EQ(shown, 1);
    services->destroy();
    h.step();  // destroys happen at the end of the frame
    EXPECT_FALSE(ShellServices::adProvider().installed());
    data.showAd();  // the service is gone: its hook reads as absent
    EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

// Another connection holding the store's write lock, as a second game process would.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // IMMEDIATE takes the write lock at once instead of at the first write. Reads by the
        // game's own connection still go through, which the test relies on when it looks at the
        // stored 100.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLockHolder() { release(); }
    void release() {
        // The null check lets a test release early and the destructor run afterwards without
        // closing twice.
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
    // The lock comes after 100 has been stored, which gives the later reads of the store a known
    // old value.
    WriteLockHolder other(h.store().path());

    EXPECT_FALSE(data.setCoins(data.Coins() + 40));
    // 100 + 40 gives an unsaved 140, and Coins() returns that, so adding 5 gives 145. Reading the
    // store instead would lose the 40 and give 105.
    EXPECT_FALSE(data.setCoins(data.Coins() + 5));  // builds on the unsaved balance
    EXPECT_FALSE(data.setGems(3));
    EXPECT_EQ(data.Coins(), 145);
    EXPECT_EQ(data.Gems(), 3);
    EXPECT_EQ(cash, 2);
    EXPECT_EQ(h.store().getInt("coins", 0), 100);
    EXPECT_EQ(log.countContaining(engine::log::Level::Warn, "\"coins\" = 140 is not saved yet"), 1);
    // The two warnings are for 140 coins and for 3 gems; the move to 145 adds none, as coins were
    // already pending.
    EXPECT_EQ(log.countContaining(engine::log::Level::Warn, "is not saved yet"), 2);  // once per balance
    EXPECT_FALSE(data.savePending());                                                 // still locked

    other.release();
    EXPECT_TRUE(data.savePending());
    EXPECT_EQ(h.store().getInt("coins", 0), 145);
    EXPECT_EQ(h.store().getInt("gems", 0), 3);
    h.store().setInt("coins", 7);  // nothing pending any more: reads go to the store again
    EXPECT_EQ(data.Coins(), 7);
    // With nothing pending this still reports success, and it must not write: a leftover 145 would
    // replace the 7.
    EXPECT_TRUE(data.savePending());
    EXPECT_EQ(h.store().getInt("coins", 0), 7);
}

}  // namespace
