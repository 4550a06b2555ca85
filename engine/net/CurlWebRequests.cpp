/*
 * Runs HTTP requests on a worker thread and hands the results back on the frame thread. start
 * wraps each request in a Transfer and queues it in incoming_; runWorker takes it into its own
 * list, drives it through curl's multi interface and moves it to finished_; beginFrame empties
 * that queue and calls the callbacks. A request refused at once goes straight to finished_, so its
 * callback also waits for a beginFrame. One mutex guards both queues, and whoever takes a Transfer
 * out of them has it to itself.
 */
#include "engine/net/CurlWebRequests.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/Utf8.h"
#include "engine/net/WebAddress.h"
#include "engine/platform/PrintableText.h"

namespace engine::net {

// One request from start to callback. The unique_ptr that owns it moves from list to list while
// the object stays put, which curl relies on: the easy handle keeps raw pointers to the Transfer
// and its error buffer. Code that cleans up easy early must null it, or the destructor would free
// it twice.
struct CurlWebRequests::Transfer {
    WebCallback done;
    bool picture = false;
    std::size_t cap = 0;
    const std::atomic<bool>* stopping = nullptr;
    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    char curlError[CURL_ERROR_SIZE] = {};
    WebResponse response;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

constexpr int kWorkerPollMs = 1000;

// curl's global setup has to come before the first handle is made, and once is enough however many
// services are constructed.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string describeFailure(const std::string& url, std::string_view reason) {
    return fmt::format("web request {}: {}", displayAddress(url), reason);
}

size_t receiveBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<CurlWebRequests::Transfer*>(user);
    const std::size_t bytes = size * count;
    // A body of exactly the cap passes. With a cap of 100 and 90 bytes held, a chunk of 20 sets
    // overCap; transferFailure needs that flag because curl itself reports only a write error.
    if (transfer.body.size() + bytes > transfer.cap) {
        transfer.overCap = true;
        return 0;  // anything short of `bytes` aborts the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<CurlWebRequests::Transfer*>(user);
    // A non-zero result makes curl abort the transfer.
    return transfer.stopping->load() ? 1 : 0;
}

CURL* makeEasyHandle(CurlWebRequests::Transfer& transfer, const WebRequestLimits& limits) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, transfer.response.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own, as the scheme check in start sees only the first
    // address.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // A body announced as larger than the cap is refused before it is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap));
    // Catches bodies whose size the server did not announce: receiveBody counts the bytes as they
    // come.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Progress reporting is off by default, and abortWhenStopping would then never be called.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.curlError);
    return easy;
}

std::string transferFailure(const CurlWebRequests::Transfer& transfer, CURLcode code,
                            const WebRequestLimits& limits) {
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED)
        return fmt::format("the body is larger than the limit of {} bytes", transfer.cap);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return fmt::format("no complete answer within {} ms", limits.totalTimeoutMs);
        case CURLE_TOO_MANY_REDIRECTS:
            return fmt::format("more than {} redirects", limits.maxRedirects);
        case CURLE_PARTIAL_FILE:
            return "the body ended before the length the server announced";
        default:
            break;
    }
    const char* detail = transfer.curlError[0] ? transfer.curlError : curl_easy_strerror(code);
    return platform::printableText(detail);
}

/// Fills in the response of a transfer curl has finished with `code`.
void completeResponse(CurlWebRequests::Transfer& transfer, CURLcode code, const WebRequestLimits& limits) {
    WebResponse& response = transfer.response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.httpStatus);
    if (code != CURLE_OK) {
        response.error = describeFailure(response.url, transferFailure(transfer, code, limits));
        return;
    }
    // curl counts a complete answer as a success even when it is a 404, so the status is checked
    // here.
    if (response.httpStatus < 200 || response.httpStatus > 299) {
        response.error =
            describeFailure(response.url, fmt::format("the server answered HTTP {}", response.httpStatus));
        return;
    }
    // Decoding happens on the worker, so a large picture does not hold up a frame.
    if (transfer.picture) {
        std::string decodeError;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(transfer.body.data());
        if (!render::decodeImage(bytes, transfer.body.size(), displayAddress(response.url), response.picture,
                                 decodeError)) {
            response.picture = {};
            response.error = describeFailure(response.url, "the picture was refused: " + decodeError);
            return;
        }
    } else {
        if (!isValidUtf8(transfer.body)) {
            response.error = describeFailure(response.url, "the text is not valid UTF-8");
            return;
        }
        response.text = std::move(transfer.body);
    }
    response.ok = true;
}

}  // namespace

CurlWebRequests::CurlWebRequests(WebRequestLimits limits) : limits_(limits) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) {
        log::error("web requests: the network library could not start; every request will fail");
        return;
    }
    worker_ = std::thread([this] { runWorker(); });
}

CurlWebRequests::~CurlWebRequests() {
    // The flag is set before the wakeup so that the worker sees it on waking; curl also remembers
    // a wakeup sent just before a poll begins. The multi handle is freed only after the join,
    // since the worker uses it until it returns.
    stopping_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    // Requests not handed back are dropped here, their callbacks never called.
}

void CurlWebRequests::getText(const std::string& url, WebCallback done) {
    start(url, false, std::move(done));
}

void CurlWebRequests::getPicture(const std::string& url, WebCallback done) {
    start(url, true, std::move(done));
}

void CurlWebRequests::start(const std::string& url, bool picture, WebCallback done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(done);
    transfer->picture = picture;
    transfer->cap = picture ? limits_.maxPictureBytes : limits_.maxTextBytes;
    transfer->stopping = &stopping_;
    transfer->response.url = url;
    // Refused requests count too, because beginFrame takes one off for each delivery.
    ++pending_;
    const char* refusal = nullptr;
    if (!multi_)
        refusal = "the network library did not start";
    else if (!hasWebScheme(url))
        refusal = "only http: and https: addresses are fetched";
    else if (carriesCredentials(url))
        refusal = "addresses with a user name or password are not fetched";
    const bool refused = refusal != nullptr;
    if (refused) transfer->response.error = describeFailure(url, refusal);
    {
        std::lock_guard lock(mutex_);
        (refused ? finished_ : incoming_).push_back(std::move(transfer));
    }
    // Without this, a new request could lie in incoming_ until the worker's poll times out, up to
    // 1000 ms.
    if (!refused) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlWebRequests::runWorker() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> active;
    std::vector<std::unique_ptr<Transfer>> arrived;
    // The order matters: completeResponse reads the status from the easy handle, so it runs before
    // the cleanup, and the handle leaves multi before it is freed. Once the lock is released, the
    // Transfer belongs to the frame thread and must not be touched here.
    auto finish = [&](Transfer& transfer, CURLcode code) {
        completeResponse(transfer, code, limits_);
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
        transfer.body = {};
        auto it =
            std::find_if(active.begin(), active.end(), [&](const auto& t) { return t.get() == &transfer; });
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(*it));
        active.erase(it);
    };
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            arrived.swap(incoming_);
        }
        for (auto& transfer : arrived) {
            active.push_back(std::move(transfer));
            Transfer& added = *active.back();
            added.easy = makeEasyHandle(added, limits_);
            if (!added.easy || curl_multi_add_handle(multi, added.easy) != CURLM_OK) {
                added.response.error =
                    describeFailure(added.response.url, "the request could not be started");
                // This handle never joined multi, so finish, which removes it from there, is not
                // used. The failed transfer is the last one in active, hence back and pop_back.
                if (added.easy) curl_easy_cleanup(added.easy);
                added.easy = nullptr;
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(active.back()));
                active.pop_back();
            }
        }
        arrived.clear();
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is passed by value, as message is no longer valid once finish has removed
            // the handle.
            finish(*transfer, message->data.result);
        }
        if (!stopping_) curl_multi_poll(multi, nullptr, 0, kWorkerPollMs, nullptr);
    }
    // Unfinished transfers leave multi here, before the destructor cleans it up. Requests still in
    // incoming_ have no handle yet and are destroyed with the queue.
    for (auto& transfer : active) {
        curl_multi_remove_handle(multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->easy = nullptr;
    }
    // Handed back so that the callbacks are destroyed with the service, on its own thread.
    std::lock_guard lock(mutex_);
    for (auto& transfer : active)
        finished_.push_back(std::move(transfer));
}

void CurlWebRequests::beginFrame(Runtime&) {
    if (pending_ == 0) return;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        // Callbacks run on the swapped list without the lock, so one may start a new request; if
        // that is refused at once, it lands in finished_ and waits for a later beginFrame.
        delivering_.swap(finished_);
    }
    for (auto& transfer : delivering_) {
        // Lowered first, so a callback that reads pending() does not count its own request.
        --pending_;
        deliver(*transfer);
    }
    delivering_.clear();
}

void CurlWebRequests::deliver(Transfer& transfer) {
    const WebResponse& response = transfer.response;
    // Logs only the first failure of an address: one that fails a hundred times gives one warning,
    // while each callback still receives its error.
    if (!response.ok && loggedAddresses_.insert(response.url).second) log::warn("{}", response.error);
    if (transfer.done) transfer.done(response);
}

}  // namespace engine::net
