/*
 * Activates the front entry of AdsArray, so the list's order decides which panel appears.
 */
#include "services/online/CrossPromotion.h"

#include "engine/core/Log.h"

void CrossPromotion::CallCrossPromoAd() {
    if (AdsArray.empty()) {
        engine::log::warn("Cross promotion {}: no panel to show", node()->name());
        return;
    }
    // The list can hold an unset reference; then nothing is shown.
    if (engine::Node* panel = AdsArray.front().get()) panel->setActive(true);
}

void CrossPromotion::describe(engine::Schema<CrossPromotion>& s) {
    s.field("AdsArray", &CrossPromotion::AdsArray)
        .operation("CallCrossPromoAd", &CrossPromotion::CallCrossPromoAd);
}
