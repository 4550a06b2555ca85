#pragma once
// Drives a web request service as the frame loop would, for the tests against the loopback server.

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/net/CurlWebRequests.h"

namespace tests {

/// Limits short enough that a test waiting for a timeout stays quick.
inline engine::net::WebRequestLimits quickLimits() {
    engine::net::WebRequestLimits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 1500;
    return limits;
}

/// Runs frames (beginFrame only, as the runtime does first thing) until `done()` holds or
/// `patience` passed; returns whether it held.
template <class Done>
bool runFramesUntil(engine::net::CurlWebRequests& web, engine::Runtime& runtime, Done done,
                    std::chrono::milliseconds patience = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        web.beginFrame(runtime);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// Fetches `url` and runs frames until the answer comes back.
inline std::optional<engine::net::WebResponse> fetch(engine::net::CurlWebRequests& web,
                                                     const std::string& url, bool picture = false) {
    engine::Runtime runtime;
    std::optional<engine::net::WebResponse> got;
    auto keep = [&](const engine::net::WebResponse& response) { got = response; };
    if (picture)
        web.getPicture(url, keep);
    else
        web.getText(url, keep);
    runFramesUntil(web, runtime, [&] { return got.has_value(); });
    return got;
}

}  // namespace tests
