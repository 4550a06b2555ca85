/*
 * Switches a robot's alternative part models so that one option per list shows, or none, and keeps
 * the fitted choice in the store. The update methods show the active IDs without storing anything,
 * the check methods show what is stored under this playerID, and the buy methods show the active
 * ID and then write it. These methods take no arguments, so playerID and the matching active ID
 * must be set before a call.
 */
#include "shell/PlayerCustomization.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"

namespace {

constexpr int kOwned = 2;

/// Hides every model of `models`, then shows the one at `option` when there is one.
void showOnly(const std::vector<engine::Ref<engine::Node>>& models, int option) {
    for (const auto& m : models) {
        if (m) m->setActive(false);
    }
    // An option outside the list, such as -1 or 3 with three models, or an unset entry leaves
    // everything hidden.
    if (option >= 0 && option < static_cast<int>(models.size()) && models[static_cast<std::size_t>(option)])
        models[static_cast<std::size_t>(option)]->setActive(true);
}

}  // namespace

PlayerCustomization* PlayerCustomization::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<PlayerCustomization>();
}

void PlayerCustomization::onEnable() {
    // The latest one takes over from an earlier one still there.
    if (auto* previous = instance(*runtime()); previous && previous != this) previous->live_.leave();
    live_.join(*this);
    checkTyres();
    checkSpoilers();
    checkDecals();
}

// Disabling does not leave the live list, so a disabled model stays registered until another one
// is enabled or it is destroyed.
void PlayerCustomization::onDestroy() {
    live_.leave();
}

// One option serves all feet; a foot with too few models for it shows none.
void PlayerCustomization::showTyres(int option) {
    for (const TyresModel& wheel : tyres)
        showOnly(wheel.Models, -1);
    for (const TyresModel& wheel : tyres)
        showOnly(wheel.Models, option);
}

void PlayerCustomization::updateTyres() {
    showTyres(activeTyresID);
}

void PlayerCustomization::updateSpoilers() {
    showOnly(spoilers, activeSpoilerID);
}

void PlayerCustomization::updateDecals() {
    showOnly(decals, activeDecalsID);
}

void PlayerCustomization::checkTyres() {
    showTyres(storedData().getInt(keys::playerTyres(playerID), 0));
}

void PlayerCustomization::checkSpoilers() {
    const engine::Store& store = storedData();
    const std::string key = keys::playerSpoilers(playerID);
    // Asking has() first keeps a missing key apart from a stored 0, which is a real option:
    // nothing stored gives -1 and hides all, a stored 0 shows the first spoiler.
    showOnly(spoilers, store.has(key) ? store.getInt(key, 0) : -1);
}

void PlayerCustomization::checkDecals() {
    const engine::Store& store = storedData();
    const std::string key = keys::playerDecals(playerID);
    showOnly(decals, store.has(key) ? store.getInt(key, 0) : -1);
}

// The fitted key holds one option per robot and is overwritten, while the purchased key is per
// robot and option: buying 1 and then 3 leaves 3 fitted and both owned. checkTyres reads the
// fitted key on the next enable.
void PlayerCustomization::buyTyres() {
    updateTyres();
    storedData().setInt(keys::playerTyres(playerID), activeTyresID);
    storedData().setInt(keys::tyrePurchased(playerID, activeTyresID), kOwned);
}

void PlayerCustomization::buySpoilers() {
    updateSpoilers();
    storedData().setInt(keys::playerSpoilers(playerID), activeSpoilerID);
    storedData().setInt(keys::spoilerPurchased(playerID, activeSpoilerID), kOwned);
}

void PlayerCustomization::buyDecals() {
    updateDecals();
    storedData().setInt(keys::playerDecals(playerID), activeDecalsID);
    storedData().setInt(keys::decalsPurchased(playerID, activeDecalsID), kOwned);
}

void TyresModel::describe(engine::Schema<TyresModel>& s) {
    s.field("name", &TyresModel::name).field("Models", &TyresModel::Models);
}

void PlayerCustomization::describe(engine::Schema<PlayerCustomization>& s) {
    s.field("playerID", &PlayerCustomization::playerID)
        .field("defaultColor", &PlayerCustomization::defaultColor)
        .field("tyres", &PlayerCustomization::tyres)
        .field("spoilers", &PlayerCustomization::spoilers)
        .field("decals", &PlayerCustomization::decals)
        .field("activeTyresID", &PlayerCustomization::activeTyresID)
        .field("activeSpoilerID", &PlayerCustomization::activeSpoilerID)
        .field("activeDecalsID", &PlayerCustomization::activeDecalsID)
        .operation("updateTyres", &PlayerCustomization::updateTyres)
        .operation("updateSpoilers", &PlayerCustomization::updateSpoilers)
        .operation("updateDecals", &PlayerCustomization::updateDecals)
        .operation("checkTyres", &PlayerCustomization::checkTyres)
        .operation("checkSpoilers", &PlayerCustomization::checkSpoilers)
        .operation("checkDecals", &PlayerCustomization::checkDecals)
        .operation("buyTyres", &PlayerCustomization::buyTyres)
        .operation("buySpoilers", &PlayerCustomization::buySpoilers)
        .operation("buyDecals", &PlayerCustomization::buyDecals);
}
