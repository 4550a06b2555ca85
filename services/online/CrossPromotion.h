#pragma once
// Shows one of its promotion panels on request.

#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

class CrossPromotion : public engine::Component {
public:
    std::vector<engine::Ref<engine::Node>> AdsArray;

    /// UI action: shows the first panel; with no panel it logs a warning and does nothing.
    void CallCrossPromoAd();

    static void describe(engine::Schema<CrossPromotion>& s);
};
