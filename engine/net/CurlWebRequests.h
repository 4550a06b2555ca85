#pragma once
// The game's web requests over libcurl. One worker thread runs every transfer; finished results
// wait in a queue until the next beginFrame hands them to their callbacks on the frame loop.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/net/WebRequests.h"

namespace engine::net {

struct WebRequestLimits {
    /// Longest wait for the connection (name lookup, TCP and TLS), in milliseconds.
    long connectTimeoutMs = 5000;
    /// Longest a whole request may take, in milliseconds.
    long totalTimeoutMs = 15000;
    /// Redirects followed before the request fails.
    long maxRedirects = 3;
    /// Largest bodies accepted; a transfer stops as soon as its body passes the cap.
    std::size_t maxTextBytes = WebRequests::kMaxTextBytes;
    std::size_t maxPictureBytes = WebRequests::kMaxPictureBytes;
};

class CurlWebRequests final : public WebRequests {
public:
    explicit CurlWebRequests(WebRequestLimits limits = {});
    /// Stops every transfer under way and returns without calling any more callbacks.
    ~CurlWebRequests() override;
    CurlWebRequests(const CurlWebRequests&) = delete;
    CurlWebRequests& operator=(const CurlWebRequests&) = delete;

    void getText(const std::string& url, WebCallback done) override;
    void getPicture(const std::string& url, WebCallback done) override;
    int pending() const override { return pending_; }

    /// Hands every finished request to its callback.
    void beginFrame(Runtime&) override;

    const WebRequestLimits& limits() const { return limits_; }

    struct Transfer;

private:
    void start(const std::string& url, bool picture, WebCallback done);
    void runWorker();
    void deliver(Transfer& transfer);

    const WebRequestLimits limits_;
    void* multi_ = nullptr;  // CURLM*, used by the worker only (and to wake it)

    std::mutex mutex_;  // guards incoming_, finished_
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<std::unique_ptr<Transfer>> finished_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;

    // Frame thread only.
    std::vector<std::unique_ptr<Transfer>> delivering_;
    std::unordered_set<std::string> loggedAddresses_;
    int pending_ = 0;
};

}  // namespace engine::net
