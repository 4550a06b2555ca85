/*
 * Passes event names straight to one shared sink, checking sink and consent at each report, so
 * withdrawn consent takes effect at once.
 */
#include "services/online/Analytics.h"

namespace {

struct AnalyticsState {
    std::unique_ptr<AnalyticsSink> sink;
    bool consent = false;
};

// Built on first use, so even calls during static initialisation find it ready.
AnalyticsState& state() {
    static AnalyticsState s;
    return s;
}

}  // namespace

void Analytics::report(std::string_view eventName) {
    AnalyticsState& s = state();
    if (!s.sink || !s.consent) return;
    s.sink->write(eventName);
}

void Analytics::setSink(std::unique_ptr<AnalyticsSink> sink) {
    state().sink = std::move(sink);
}

void Analytics::setConsentGiven(bool given) {
    state().consent = given;
}

bool Analytics::consentGiven() {
    return state().consent;
}
