/*
 * Runs an httplib server on its own thread and answers each GET from a route table that tests fill
 * while it runs. The serve functions and redirect build a Route and hand it to setRoute; one
 * catch-all handler looks up the request's path and acts on the route's kind. Handler and test
 * threads share the routes, the hit counts and the stop flag under one mutex. Stopping wakes
 * handlers held on the condition variable first, then stops the server and joins its thread.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace tests {

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) {
    // One request per connection: a client that keeps a connection open never delays stop().
    server_->set_keep_alive_max_count(1);
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Route route;
        bool known = false;
        {
            // The lock covers only the count and the copy of the route. It has to be released
            // before waitUnlessStopping, which takes the same mutex, and the copy lets a test
            // replace the route while this answer is still going out.
            std::lock_guard lock(mutex_);
            ++hits_[request.path];
            if (auto it = routes_.find(request.path); it != routes_.end()) {
                route = it->second;
                known = true;
            }
        }
        if (!known) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        switch (route.kind) {
            case Kind::Never:
                // A negative wait ends only through stop(), so the result needs no check.
                waitUnlessStopping(-1);
                response.status = 503;
                return;
            case Kind::Slow:
                if (!waitUnlessStopping(route.delayMs)) {
                    response.status = 503;
                    return;
                }
                // A delay that ran its full time goes on to the ordinary answer below the switch.
                break;
            case Kind::Redirect:
                response.set_redirect(url(route.target), 302);
                return;
            case Kind::Truncated: {
                // The provider runs after this handler has returned, so the body lives in a shared
                // string that the lambda keeps alive. The move empties the handler's copy, not the
                // table's route.
                auto sent = std::make_shared<std::string>(std::move(route.body));
                response.set_content_provider(
                    route.claimedLength, route.contentType,
                    [sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        // With a 5-byte body and a claimed length of 10, the call at offset 0
                        // writes 5 bytes and returns true; the call at offset 5 writes nothing and
                        // returns false.
                        if (offset < sent->size()) sink.write(sent->data() + offset, sent->size() - offset);
                        // Returning false drops the connection short of
                        // the length the header claimed.
                        return offset < sent->size();
                    });
                return;
            }
            case Kind::Chunked: {
                auto sent = std::make_shared<std::string>(std::move(route.body));
                // A chunk size of 0 would write nothing and never move the offset on, so the least
                // is 1.
                const std::size_t chunk = std::max<std::size_t>(route.chunkBytes, 1);
                response.set_chunked_content_provider(
                    route.contentType, [sent, chunk](std::size_t offset, httplib::DataSink& sink) {
                        if (offset >= sent->size()) {
                            sink.done();
                            return true;
                        }
                        // Ten bytes in chunks of 4 go out as 4, 4 and 2; the next call, at offset
                        // 10, ends the body.
                        return sink.write(sent->data() + offset, std::min(chunk, sent->size() - offset));
                    });
                return;
            }
            case Kind::Answer:
                break;
        }
        response.status = route.status;
        response.set_content(route.body, route.contentType);
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    // Throwing here comes before the thread starts, so no joinable thread is left behind, which
    // would end the process.
    if (port_ <= 0) throw std::runtime_error("LoopbackHttpServer: no port could be bound on 127.0.0.1");
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    // Waiting for the running state means a test can send requests, or call stop(), as soon as the
    // constructor returns.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop();
}

void LoopbackHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a handler which has just found the flag false cannot miss
        // the notification before it sleeps.
        stopped_ = true;
    }
    stopping_.notify_all();
    // After a first stop() the thread is no longer joinable, so the destructor's call skips this
    // part.
    if (listener_.joinable()) {
        server_->stop();
        listener_.join();
    }
}

bool LoopbackHttpServer::waitUnlessStopping(int ms) {
    std::unique_lock lock(mutex_);
    if (ms < 0) {
        stopping_.wait(lock, [this] { return stopped_; });
        return false;
    }
    // wait_for returns the flag's value when it ends, so the negation gives true for a delay that
    // ran out and false for a stop.
    return !stopping_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_; });
}

void LoopbackHttpServer::setRoute(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier route for the same path; its hit count carries on.
    routes_[path] = std::move(route);
}

void LoopbackHttpServer::serve(const std::string& path, std::string body, std::string contentType,
                               int status) {
    Route route;
    route.body = std::move(body);
    route.contentType = std::move(contentType);
    route.status = status;
    setRoute(path, std::move(route));
}

void LoopbackHttpServer::serveSlow(const std::string& path, std::string body, int delayMs) {
    Route route;
    route.kind = Kind::Slow;
    route.body = std::move(body);
    route.delayMs = delayMs;
    setRoute(path, std::move(route));
}

void LoopbackHttpServer::serveNever(const std::string& path) {
    Route route;
    route.kind = Kind::Never;
    setRoute(path, std::move(route));
}

void LoopbackHttpServer::serveTruncated(const std::string& path, std::string body,
                                        std::size_t claimedLength) {
    Route route;
    route.kind = Kind::Truncated;
    route.body = std::move(body);
    route.claimedLength = claimedLength;
    setRoute(path, std::move(route));
}

void LoopbackHttpServer::serveChunked(const std::string& path, std::string body, std::size_t chunkBytes) {
    Route route;
    route.kind = Kind::Chunked;
    route.body = std::move(body);
    route.chunkBytes = chunkBytes;
    setRoute(path, std::move(route));
}

void LoopbackHttpServer::redirect(const std::string& path, const std::string& toPath) {
    Route route;
    route.kind = Kind::Redirect;
    route.target = toPath;
    setRoute(path, std::move(route));
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // Looks up with find because operator[] would insert an entry and cannot be used on a const
    // map.
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

}  // namespace tests
