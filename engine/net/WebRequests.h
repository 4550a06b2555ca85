#pragma once
// Plain GET requests for texts and pictures. Requests run off the frame thread; every callback is
// called on the frame loop (from the service's beginFrame), never on a network thread, so a
// callback may touch components and UI.

#include <functional>
#include <string>

#include "engine/core/Service.h"
#include "engine/render/Image.h"

namespace engine::net {

/// What a finished GET gives back.
struct WebResponse {
    std::string url;        ///< the address asked for
    bool ok = false;        ///< an HTTP 2xx answer within the limits, decoded where asked
    long httpStatus = 0;    ///< 0 when no answer came (refused, timed out, bad address)
    std::string error;      ///< why not ok, naming the address; empty when ok
    std::string text;       ///< the body of a text request (valid UTF-8 when ok)
    render::Image picture;  ///< the decoded picture of a picture request (empty unless ok)
};

using WebCallback = std::function<void(const WebResponse&)>;

class WebRequests : public Service {
public:
    /// Largest text body accepted.
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    /// Largest picture body accepted.
    static constexpr std::size_t kMaxPictureBytes = 8 * 1024 * 1024;

    /// Starts a GET of `url` whose body is a UTF-8 text; `done` is called once, on the frame loop.
    virtual void getText(const std::string& url, WebCallback done) = 0;
    /// Starts a GET of `url` whose body is a PNG or JPEG picture, decoded by the game's decoders.
    virtual void getPicture(const std::string& url, WebCallback done) = 0;
    /// Requests started and not yet handed back.
    virtual int pending() const = 0;
};

}  // namespace engine::net
