/*
 * Keeps the wallet and progress values in whichever store is current, looking the store up again
 * on each access. Coins and gems share one set of helpers: read supplies the balance, credited
 * works out a capped sum, and write either saves it or parks it in a Pending record that retry
 * later flushes. Level, mode and selected robot skip that machinery and go straight to the store.
 */
#include "shell/ZN_SaveData.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "shell/ShellServices.h"
#include "shell/StoredKeys.h"

// Without a current store (a tool run with no data directory) writes go to memory so the game
// still behaves, and nothing outlives the process.
engine::Store& storedData() {
    if (engine::Store* s = engine::Store::current()) return *s;
    // Created on the first call that finds no current store, then reused, so values written
    // without one can be read back later in the process.
    static std::unique_ptr<engine::Store> fallback = engine::Store::openInMemory();
    return *fallback;
}

namespace {
engine::Store& store() {
    return storedData();
}
}  // namespace

engine::Event<> ZN_SaveData::allCashUpdate;
engine::Event<> ZN_SaveData::allGemsUpdate;

ZN_SaveData& ZN_SaveData::Instance() {
    static ZN_SaveData instance;
    return instance;
}

int ZN_SaveData::read(const Pending& pending, const char* key) const {
    // A parked value counts only for the store it was meant for; after a switch of store the new
    // store's own balance is read.
    if (pending.value && pending.store == &store()) return *pending.value;
    const int stored = store().getInt(key, 0);
    if (stored >= 0) return stored;
    if (!pending.warnedNegative) {
        engine::log::warn("ZN_SaveData: the stored \"{}\" balance {} is negative; it counts as 0", key,
                          stored);
        pending.warnedNegative = true;
    }
    return 0;
}

std::optional<int> ZN_SaveData::credited(const Pending& pending, const char* key, int amount) const {
    if (amount < 0) {
        engine::log::error("ZN_SaveData: a credit of {} to \"{}\" is negative; nothing was credited", amount,
                           key);
        return std::nullopt;
    }
    constexpr std::int64_t kLargest = std::numeric_limits<int>::max();
    // Adds in 64 bits so the sum cannot overflow before it is compared. A balance of 2147483600
    // plus 100 gives 2147483700, so the result is 2147483647 and the log reports 53 as not added.
    const std::int64_t sum = std::int64_t{read(pending, key)} + amount;
    if (sum <= kLargest) return static_cast<int>(sum);
    engine::log::warn(
        "ZN_SaveData: \"{}\" is at its largest value {}; {} of a credit of {} could not be added", key,
        kLargest, sum - kLargest, amount);
    return static_cast<int>(kLargest);
}

bool ZN_SaveData::write(Pending& pending, const char* key, int value) {
    engine::Store& s = store();
    if (s.setInt(key, value)) {
        // Clears the warning flags along with the value, so a later failure is reported again.
        pending = {};
        return true;
    }
    // Drops a record kept for another store, so its warning flag does not silence the first
    // failure on this one.
    if (pending.store != &s) pending = {};
    pending.value = value;
    pending.store = &s;
    if (!pending.warned) {
        engine::log::warn("ZN_SaveData: \"{}\" = {} is not saved yet; it is retried at the next safe point",
                          key, value);
        pending.warned = true;
    }
    return false;
}

bool ZN_SaveData::retry(Pending& pending, const char* key) {
    if (!pending.value) return true;
    engine::Store& s = store();
    if (pending.store != &s) {
        pending = {};  // meant for a store that is gone
        return true;
    }
    if (!s.setInt(key, *pending.value)) return false;
    engine::log::info("ZN_SaveData: \"{}\" = {} is saved now", key, *pending.value);
    pending = {};
    return true;
}

bool ZN_SaveData::savePending() {
    // Both retries run before the results are combined; joining the calls directly with && would
    // skip the gems whenever the coins fail.
    const bool coinsSaved = retry(coins_, keys::kCoins);
    const bool gemsSaved = retry(gems_, keys::kGems);
    return coinsSaved && gemsSaved;
}

int ZN_SaveData::Coins() const {
    return read(coins_, keys::kCoins);
}
bool ZN_SaveData::setCoins(int value) {
    const bool saved = write(coins_, keys::kCoins, value);
    // Raised after the write, so a listener calling Coins() gets the new balance even when it is
    // only pending.
    allCashUpdate.invoke();
    return saved;
}

bool ZN_SaveData::addCoins(int amount) {
    const std::optional<int> balance = credited(coins_, keys::kCoins, amount);
    // A refused credit stops here, with no write and no notification. False can therefore mean
    // either refused or not yet saved.
    return balance && setCoins(*balance);
}

int ZN_SaveData::Gems() const {
    return read(gems_, keys::kGems);
}
bool ZN_SaveData::setGems(int value) {
    const bool saved = write(gems_, keys::kGems, value);
    allGemsUpdate.invoke();
    return saved;
}

bool ZN_SaveData::addGems(int amount) {
    const std::optional<int> balance = credited(gems_, keys::kGems, amount);
    return balance && setGems(*balance);
}

int ZN_SaveData::Level() const {
    return store().getInt(keys::kLevel, 1);
}
void ZN_SaveData::setLevel(int value) {
    store().setInt(keys::kLevel, value);
}

int ZN_SaveData::ModeID() const {
    return store().getInt(keys::kPlayMode, 1);
}
void ZN_SaveData::setModeID(int value) {
    store().setInt(keys::kPlayMode, value);
}

int ZN_SaveData::finalPlayer() const {
    return store().getInt(keys::kSelectedPlayer, 0);
}
void ZN_SaveData::setfinalPlayer(int value) {
    store().setInt(keys::kSelectedPlayer, value);
}

void ZN_SaveData::showAd() {
    ShellServices::ads().ShowInterstitial();
}
