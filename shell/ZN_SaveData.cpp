#include "shell/ZN_SaveData.h"

#include "engine/store/Store.h"
#include "shell/ShellServices.h"
#include "shell/StoredKeys.h"

// Without a current store (a tool run with no data directory) writes go to memory so the game
// still behaves, and nothing outlives the process.
engine::Store& storedData() {
    if (engine::Store* s = engine::Store::current()) return *s;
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

int ZN_SaveData::Coins() const {
    return store().getInt(keys::kCoins, 0);
}
void ZN_SaveData::setCoins(int value) {
    store().setInt(keys::kCoins, value);
    allCashUpdate.invoke();
}

int ZN_SaveData::Gems() const {
    return store().getInt(keys::kGems, 0);
}
void ZN_SaveData::setGems(int value) {
    store().setInt(keys::kGems, value);
    allGemsUpdate.invoke();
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
    if (ShellServices::showInterstitial) ShellServices::showInterstitial();
}
