#pragma once
// Process-wide front of the player's wallet and progress. Holds no copy of any stored value:
// every read goes to the store and every write goes straight to it. Writes of Coins and Gems
// then raise their change notification synchronously, also when the value did not change.
//
// A coin or gem balance the store failed to save is kept here as pending: reads return it, so
// credits and debits in the same run build on it, and savePending() writes it at the next safe
// point (scene loads, pause, focus lost). The setters return false while it is unsaved.
//
// The store is a file the player can edit, so a balance read from it may be anything. Credits
// (addCoins, addGems) stop at the largest int and say so in the log instead of overflowing; a
// negative stored balance, which the game never writes, counts as 0 (with one warning) until the
// next write replaces it.

#include <optional>

#include "engine/core/Event.h"

namespace engine {
class Store;
}

/// The store the shell's screens read and write their own keys in (the game's store, or an
/// in-memory one when the run has none).
engine::Store& storedData();

class ZN_SaveData {
public:
    /// The single instance, created on first use and never replaced.
    static ZN_SaveData& Instance();

    /// Raised after every write of Coins / Gems (listeners read the property again).
    static engine::Event<> allCashUpdate;
    static engine::Event<> allGemsUpdate;

    /// 0-based index of the level the gameplay scene activates; not stored.
    int CurrentLevel = 1;

    int Coins() const;
    /// Stores the balance; false when the store could not save it (it is then pending).
    bool setCoins(int value);
    /// Credits `amount` (>= 0) to the balance, stopping at the largest int with a warning; a
    /// negative amount is refused with an error and changes nothing. Returns as setCoins.
    bool addCoins(int amount);
    int Gems() const;
    /// As setCoins.
    bool setGems(int value);
    /// As addCoins.
    bool addGems(int amount);
    /// Number of unlocked levels, from 1.
    int Level() const;
    void setLevel(int value);
    /// The mode number last chosen (1 to 4); nothing reads it back.
    int ModeID() const;
    void setModeID(int value);
    /// Index of the robot to field.
    int finalPlayer() const;
    void setfinalPlayer(int value);

    /// The shell's interstitial entry point: shows one through the ad orchestrator when it
    /// exists (ShellServices::ads()); does nothing without it.
    void showAd();

    /// Retries the balances the store failed to save. Returns true when nothing is left pending.
    bool savePending();

private:
    /// A balance not yet saved, for one store.
    struct Pending {
        std::optional<int> value;
        const engine::Store* store = nullptr;  ///< the store it was meant for
        bool warned = false;
        mutable bool warnedNegative = false;  ///< a negative stored balance was reported
    };

    ZN_SaveData() = default;
    int read(const Pending& pending, const char* key) const;
    bool write(Pending& pending, const char* key, int value);
    bool retry(Pending& pending, const char* key);
    /// The balance after crediting `amount`, or nullopt (reported) when `amount` is negative.
    std::optional<int> credited(const Pending& pending, const char* key, int amount) const;

    Pending coins_;
    Pending gems_;
};
