#pragma once
// Web requests: an HTTP or HTTPS GET that runs while the game goes on. The client is
// driven by the frame loop (`poll` once a frame, on the main thread, never blocking beyond
// its settle bound); a request completes in some frame's poll and the waiting sequence
// resumes in a later sequence phase:
//
//   auto request = web.get(url);
//   co_await engine::waitFor(request);
//   if (!request->failed()) use(request->body());
//
// A request whose last holder lets go is abandoned at the next poll.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Sequence.h"

namespace dw::web {

/// How requests behave; every duration in seconds of the client's clock.
struct WebSettings {
    double timeoutSeconds = 10;            ///< a whole request, from sending to the last byte
    double connectTimeoutSeconds = 5;      ///< wall time to reach the server
    std::size_t maxBodyBytes = 64 * 1024;  ///< a longer answer is a failure
    /// Wall milliseconds a poll may wait for requests in flight to finish (0: never wait).
    /// The headless runner waits a little, so a loopback answer that comes at once always
    /// lands in the same frame.
    int settleMillis = 0;
};

/// One GET: done once it completed; then failed() tells whether it brought an answer.
class WebRequest : public engine::AsyncOperation {
public:
    /// No connection, refused or reset, TLS error, HTTP status of 400 or more, time-out, or
    /// a body over the size limit.
    bool failed() const { return failed_; }
    const std::string& body() const { return body_; }
    long status() const { return status_; }              ///< HTTP status; 0 when none came
    const std::string& error() const { return error_; }  ///< why it failed, for a log

    /// Called by the client that ran the request.
    void finish(bool failed, long status, std::string body, std::string error);

private:
    bool failed_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
};

class WebClient {
public:
    virtual ~WebClient() = default;
    /// Starts a GET of `url` (http:// or https:// only); any other address fails at the next poll.
    virtual std::shared_ptr<WebRequest> get(const std::string& url) = 0;
    /// Moves every request along; completes those that ended. Main thread only.
    virtual void poll() = 0;
    /// Requests started and not yet completed.
    virtual int inFlight() const = 0;
};

/// The client on libcurl's multi interface. `clock` gives the seconds that time-outs are
/// measured on (the frame loop's real time); `held` tells how many requests in flight the
/// server is known to hold back on purpose, which a settling poll does not wait for.
std::unique_ptr<WebClient> makeCurlWebClient(WebSettings settings, std::function<double()> clock,
                                             std::function<int()> held = {});

}  // namespace dw::web
