#pragma once
// The game's time server: GET /scr/servertime.php answers the server's UTC time as a time
// text ("yyyy-MM-dd-HH-mm-ss"), GET /privacy-policy/ the privacy page, every other path 404.
// The same code runs as the `dicewall-timeserver` program for real players and inside the
// game on a free loopback port when no time server is configured.
//
// Its clock and its answers can be driven (from the console, for tests and scripts); every
// control is thread-safe, since requests are answered on the server's own threads.
//
// On a public address it keeps answering under clients that connect and send nothing, or
// send their request a line at a time: a few threads each watch many connections (a silent
// one costs a socket and a little memory, never a thread), a connection silent for
// `idleSeconds` is closed, so is one whose head has not all come in after `headSeconds`,
// one client address holds at most `connectionsPerClient`, and a held (slow) answer is
// parked, not waited for on a thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dw::web {

struct TimeServerOptions {
    std::string host = "127.0.0.1";     ///< address to listen on
    int port = 0;                       ///< 0: any free port
    std::filesystem::path certificate;  ///< with `key`: answer HTTPS instead of HTTP
    std::filesystem::path key;
    std::string privacyPage;                      ///< HTML of /privacy-policy/; empty: the built-in page
    std::function<void(const std::string&)> log;  ///< one line per request; none: silent
    /// Threads that answer requests, each watching many connections; 0: one per core.
    int threads = 0;
    /// A connection that sends or takes nothing for this many seconds is closed: while its
    /// head, its body or the TLS handshake comes in, or its answer goes out.
    int idleSeconds = 1;
    /// Seconds a connection has for its whole request head, however steadily it trickles
    /// in; 0: no limit but the idle one (the game's own server on loopback).
    double headSeconds = 0;
    /// Connections one client address may hold at once; the next one is closed as it comes.
    int connectionsPerClient = 32;
    /// Connections held at once; 0: as many as the open-file limit leaves room for.
    int maxConnections = 0;
    /// Bind at start, but begin answering (load the HTTP library, start the answering
    /// threads) only as the first connection comes: the game's own server, which the game
    /// asks in-process and others seldom reach. Until then one thread waits.
    bool startOnFirstConnection = false;
};

class TimeServer {
public:
    explicit TimeServer(TimeServerOptions options);
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    /// Binds and starts answering on a thread of its own; false (with the reason) when the
    /// address cannot be bound or the certificate cannot be read.
    bool start(std::string* error = nullptr);
    /// Stops answering; held answers are let go. Safe to call twice.
    void stop();
    int port() const;
    /// "http://127.0.0.1:PORT" (https with a certificate).
    std::string baseUrl() const;

    // The clock. By default the system's UTC clock; `setTime` freezes it at a moment,
    // `advance` moves it, `followRunner` lets it run with the runner's clock from where it is.
    std::int64_t now() const;  ///< seconds since 1970-01-01-00-00-00
    void setTime(std::int64_t seconds);
    void advance(std::int64_t seconds);
    void followRunner();
    /// The runner's clock in seconds (real time of the frame loop), fed every frame.
    void setRunnerClock(double seconds);

    // Answers. `ok` undoes fail, garbage, down and slow.
    void fail();                      ///< HTTP 500
    void garbage();                   ///< a body that is not a time
    void down();                      ///< refuse connections (nothing listens on the port)
    void slow(double runnerSeconds);  ///< hold each answer for that long on the runner's clock
    void ok();
    /// Requests being held back by `slow` right now.
    int heldRequests() const;
    /// "system", "frozen" or "runner", then any of "fail", "garbage", "down", "slow S".
    std::string describe() const;

    /// What a GET of `path` would bring, asked in the same process without a connection:
    /// the answer the server's threads give, with the same clock, failures and holds.
    struct Answer {
        bool refused = false;  ///< the server is down: no connection would be taken
        int status = 200;
        std::string body;
    };
    /// The answer to a request sent at `askedAt` on the runner's clock; none while a slow
    /// server still holds it.
    std::optional<Answer> answerInProcess(std::string_view path, double askedAt) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The built-in privacy page.
const std::string& defaultPrivacyPage();

}  // namespace dw::web
