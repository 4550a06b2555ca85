// Stand-ins for the online services' analytics front and remote-status schema, for builds made
// without the online services. They keep the front's contract: nothing is reported without a
// sink, and nothing before consent.

#include <memory>

#include "services/online/Analytics.h"
#include "services/online/cpManager.h"

namespace {
std::unique_ptr<AnalyticsSink> g_sink;
bool g_consent = false;
}  // namespace

void Analytics::report(std::string_view eventName) {
    if (g_sink && g_consent) g_sink->write(eventName);
}
void Analytics::setSink(std::unique_ptr<AnalyticsSink> sink) {
    g_sink = std::move(sink);
}
void Analytics::setConsentGiven(bool given) {
    g_consent = given;
}
bool Analytics::consentGiven() {
    return g_consent;
}

void cpManager::describe(engine::Schema<cpManager>&) {}
