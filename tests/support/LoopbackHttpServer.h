#pragma once
// A real HTTP server on 127.0.0.1 for tests of code that fetches from the web. It listens on a port
// the system picks (so tests running at once never collide), answers from a table of routes the
// test fills in, and stops in its destructor. Paths without a route answer 404.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace tests {

class LoopbackHttpServer {
public:
    /// Starts listening; throws std::runtime_error when no port could be bound.
    LoopbackHttpServer();
    /// Releases every held request and stops the server.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// Answers GET `path` with `body` (any bytes) and `status`.
    void serve(const std::string& path, std::string body, std::string contentType = "text/plain",
               int status = 200);
    /// Answers like serve, status 200, after waiting `delayMs` milliseconds.
    void serveSlow(const std::string& path, std::string body, int delayMs);
    /// Holds every request for `path` unanswered until the server stops.
    void serveNever(const std::string& path);
    /// Claims a body of `claimedLength` bytes, sends `body` (shorter) and closes the connection.
    void serveTruncated(const std::string& path, std::string body, std::size_t claimedLength);
    /// Answers with `body` in chunks of at most `chunkBytes`, announcing no length up front.
    void serveChunked(const std::string& path, std::string body, std::size_t chunkBytes = 4096);
    /// Answers GET `path` with a 302 to `toPath` on this server.
    void redirect(const std::string& path, const std::string& toPath);

    /// "http://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;
    int port() const { return port_; }
    /// Requests received for `path` so far (routed or not).
    int hits(const std::string& path) const;
    /// Stops listening now (the destructor does it too); afterwards url() names an address where
    /// nothing answers, for tests of refused connections.
    void stop();

private:
    enum class Kind { Answer, Slow, Never, Truncated, Chunked, Redirect };
    struct Route {
        Kind kind = Kind::Answer;
        std::string body;
        std::string contentType = "text/plain";
        int status = 200;
        int delayMs = 0;
        std::size_t claimedLength = 0;
        std::size_t chunkBytes = 0;
        std::string target;
    };
    void setRoute(const std::string& path, Route route);
    /// Waits until `ms` milliseconds passed (ms < 0: forever) or the server stops; false if stopped.
    bool waitUnlessStopping(int ms);

    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
};

}  // namespace tests
