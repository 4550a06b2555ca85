#pragma once
// The analytics front: events reported by name. Nothing is reported without a sink, and nothing
// before the player has given consent; events reported before that are dropped, not queued.

#include <memory>
#include <string_view>

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void write(std::string_view eventName) = 0;
};

struct Analytics {
    /// Reports `eventName` to the sink when there is one and consent has been given.
    static void report(std::string_view eventName);
    /// Installs the sink (nullptr removes it).
    static void setSink(std::unique_ptr<AnalyticsSink> sink);
    /// Set when the player accepts the privacy policy (this run or a stored acceptance).
    static void setConsentGiven(bool given);
    static bool consentGiven();
};
