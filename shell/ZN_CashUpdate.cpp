/*
 * Keeps a balance label current by listening to the coin or gem event while enabled and rereading
 * the full balance on each call.
 */
#include "shell/ZN_CashUpdate.h"

#include "shell/ZN_SaveData.h"

void ZN_CashUpdate::onEnable() {
    if (cash) {
        ZN_SaveData::allCashUpdate.add(this, &ZN_CashUpdate::updateCash);
    } else if (gems) {
        ZN_SaveData::allGemsUpdate.add(this, &ZN_CashUpdate::updateCash);
    }
}

// The flags pick the event again here, so they must not change while enabled, or the first
// subscription would stay behind.
void ZN_CashUpdate::onDisable() {
    if (cash) {
        ZN_SaveData::allCashUpdate.remove(this, &ZN_CashUpdate::updateCash);
    } else if (gems) {
        ZN_SaveData::allGemsUpdate.remove(this, &ZN_CashUpdate::updateCash);
    }
}

// Fills the label before any balance event has fired.
void ZN_CashUpdate::onStart() {
    updateCash();
}

void ZN_CashUpdate::updateCash() {
    if (cash) {
        if (CashText) CashText->text = std::to_string(ZN_SaveData::Instance().Coins());
    } else if (gems) {
        if (GemsText) GemsText->text = std::to_string(ZN_SaveData::Instance().Gems());
    }
}

void ZN_CashUpdate::describe(engine::Schema<ZN_CashUpdate>& s) {
    s.field("CashText", &ZN_CashUpdate::CashText)
        .field("GemsText", &ZN_CashUpdate::GemsText)
        .field("cash", &ZN_CashUpdate::cash)
        .field("gems", &ZN_CashUpdate::gems)
        .operation("updateCash", &ZN_CashUpdate::updateCash);
}
