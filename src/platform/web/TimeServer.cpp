#include "platform/web/TimeServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/files/SharedLibrary.h"
#include "platform/web/HeadDeadline.h"
#include "platform/web/TimeText.h"

namespace dw::web {

namespace {

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Trims the six decimals that std::to_string writes: 1.500000 becomes 1.5, and 2.000000 loses its
// bare point too and becomes 2. The zeros of 10.000000 are cut only as far as the point, so 10
// keeps its own zero.
std::string formatReal(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

constexpr const char* kTimePath = "/scr/servertime.php";
constexpr const char* kPrivacyPath = "/privacy-policy/";

// Room for a request's head and its answer's, per connection: a longer head is refused.
constexpr std::size_t kConnectionBytes = 16 * 1024;
// Open files left to the rest of the process when the connection limit follows the file limit.
constexpr rlim_t kFilesKeptForTheProcess = 64;

bool readWhole(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

unsigned connectionRoom(int asked) {
    if (asked > 0) return static_cast<unsigned>(asked);
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return 1000;
    const rlim_t room = files.rlim_cur > 2 * kFilesKeptForTheProcess ? files.rlim_cur - kFilesKeptForTheProcess : files.rlim_cur / 2;
    return static_cast<unsigned>(std::min<rlim_t>(room, 1'000'000));
}

/// libmicrohttpd's calls, opened as the server first starts answering over a socket: a game
/// whose server nobody connects to never loads it (nor GnuTLS under it).
struct Microhttpd {
    decltype(&MHD_start_daemon) startDaemon = nullptr;
    decltype(&MHD_stop_daemon) stopDaemon = nullptr;
    decltype(&MHD_quiesce_daemon) quiesceDaemon = nullptr;
    decltype(&MHD_get_connection_info) connectionInfo = nullptr;
    decltype(&MHD_lookup_connection_value) lookup = nullptr;
    decltype(&MHD_suspend_connection) suspend = nullptr;
    decltype(&MHD_resume_connection) resume = nullptr;
    decltype(&MHD_create_response_from_buffer) createResponse = nullptr;
    decltype(&MHD_add_response_header) addHeader = nullptr;
    decltype(&MHD_queue_response) queueResponse = nullptr;
    decltype(&MHD_destroy_response) destroyResponse = nullptr;

    /// Opened once (thread-safe); null when libmicrohttpd.so.12 cannot be opened.
    static const Microhttpd* open() {
        static const std::optional<Microhttpd> opened = load();
        return opened ? &*opened : nullptr;
    }

private:
    static std::optional<Microhttpd> load() {
        files::SharedLibrary library("libmicrohttpd.so.12");
        Microhttpd m;
        library.bind(m.startDaemon, "MHD_start_daemon");
        library.bind(m.stopDaemon, "MHD_stop_daemon");
        library.bind(m.quiesceDaemon, "MHD_quiesce_daemon");
        library.bind(m.connectionInfo, "MHD_get_connection_info");
        library.bind(m.lookup, "MHD_lookup_connection_value");
        library.bind(m.suspend, "MHD_suspend_connection");
        library.bind(m.resume, "MHD_resume_connection");
        library.bind(m.createResponse, "MHD_create_response_from_buffer");
        library.bind(m.addHeader, "MHD_add_response_header");
        library.bind(m.queueResponse, "MHD_queue_response");
        library.bind(m.destroyResponse, "MHD_destroy_response");
        if (library.complete()) return m;
        return std::nullopt;
    }
};

std::string clientAddress(const Microhttpd& mhd, MHD_Connection* connection) {
    const auto* info = mhd.connectionInfo(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    char text[INET6_ADDRSTRLEN] = "?";
    if (info == nullptr || info->client_addr == nullptr) return text;
    const sockaddr* address = info->client_addr;
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

bool announcesBody(const Microhttpd& mhd, MHD_Connection* connection) {
    const char* length = mhd.lookup(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    return mhd.lookup(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING) != nullptr ||
           (length != nullptr && std::string_view(length) != "0");
}

/// A listening socket on `host`:`port` (0: any free port, then set to the one bound); -1 when
/// no address of the host can be bound.
int openListener(const std::string& host, int& port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int listener = -1;
    for (addrinfo* at = found; at != nullptr && listener < 0; at = at->ai_next) {
        listener = socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (listener < 0) continue;
        const int reuse = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        if (bind(listener, at->ai_addr, at->ai_addrlen) != 0 || ::listen(listener, SOMAXCONN) != 0) {
            close(listener);
            listener = -1;
        }
    }
    freeaddrinfo(found);
    if (listener < 0) return -1;
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &size);
    port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    return listener;
}

// Marks a request the server has seen once, when it is asked to answer it again after a hold.
int seenOnce = 0;

}  // namespace

// The static local is built once, at the first call, and the language makes that hold even when
// several request threads arrive together, so they can share the reference.
const std::string& defaultPrivacyPage() {
    static const std::string page = R"(<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>dicewall: privacy policy</title></head>
<body>
<h1>dicewall privacy policy</h1>
<p>dicewall keeps your progress on your own device. The game asks this server for the
current time, so that offline earnings and the daily missions follow one clock; the
request carries no account, no device identifier and no personal data.</p>
<p>The server writes one log line per request (time, address, path and answer) for
running the service, and keeps nothing else.</p>
</body>
</html>
)";
    return page;
}

using Answer = TimeServer::Answer;

struct TimeServer::State {
    TimeServerOptions options;

    enum class Clock {
        System,
        Frozen,
        Runner
    };
    mutable std::mutex mutex;
    Clock clock = Clock::System;
    std::int64_t offset = 0;  // System: added to the system clock
    std::int64_t base = 0;    // Frozen and Runner: the moment shown
    double runnerAtBase = 0;  // Runner: the runner's clock when `base` was shown
    double runner = 0;
    bool failing = false, garbled = false, isDown = false, stopping = false;
    double slowSeconds = 0;
    // A held answer: its connection is parked (no thread waits for it) until the runner's
    // clock reaches `until`.
    struct Hold {
        double until;
        MHD_Connection* connection;
    };
    std::vector<Hold> holds;

    std::unique_ptr<HeadDeadline> headDeadline;  // none without a head limit
    const Microhttpd* mhd = nullptr;
    MHD_Daemon* daemon = nullptr;
    int listener = -1;
    // With startOnFirstConnection: the thread that waits for the first connection to start
    // the daemon, and the event that calls it off.
    std::thread waiter;
    int wake = -1;
    int port = 0;
    bool secure = false;
    std::string certificateText, keyText;  // read by the daemon for as long as it runs

    std::int64_t nowLocked() const {
        switch (clock) {
            case Clock::System: return systemSeconds() + offset;
            case Clock::Frozen: return base;
            // The cast drops the fraction: with base 1000 shown at runner 5.0, a runner at 7.9
            // gives 1002.
            case Clock::Runner: return base + static_cast<std::int64_t>(runner - runnerAtBase);
        }
        return base;
    }

    // A hold ends the moment the runner's clock reaches it, even before its answer goes out,
    // so a poll that settles waits for that answer.
    bool stillHeld(double until) const { return !stopping && slowSeconds > 0 && runner + 1e-9 < until; }

    int heldLocked() const {
        return static_cast<int>(std::count_if(holds.begin(), holds.end(), [&](const Hold& hold) { return stillHeld(hold.until); }));
    }

    // Lets every hold that has ended go on to its answer. The lock is held across the parking
    // and the release, so a connection is never resumed before it was suspended.
    void releaseEndedLocked() {
        std::erase_if(holds, [&](const Hold& hold) {
            if (stillHeld(hold.until)) return false;
            mhd->resume(hold.connection);
            return true;
        });
    }

    // Parks a request for the time while the server is slow; a request with a body is never
    // parked, so that it is answered (and closed) without reading the body.
    bool holdIfSlow(MHD_Connection* connection) {
        std::lock_guard lock(mutex);
        if (slowSeconds <= 0 || stopping || announcesBody(*mhd, connection)) return false;
        holds.push_back({runner + slowSeconds, connection});
        mhd->suspend(connection);
        return true;
    }

    Answer timeAnswerLocked() const {
        // Failing is tested before garbled, so with both set a 500 goes out. A garbled answer
        // keeps status 200, and only its body shows that it is no time.
        if (failing) return {false, 500, "server error"};
        if (garbled) return {false, 200, "<html>not a time</html>"};
        return {false, 200, formatTimeText(nowLocked())};
    }

    const std::string& privacyPage() const { return options.privacyPage.empty() ? defaultPrivacyPage() : options.privacyPage; }

    static MHD_Result onRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                                const char* /*version*/, const char* /*body*/, std::size_t* bodySize, void** seen) {
        return static_cast<State*>(self)->answer(connection, url, method, bodySize, seen);
    }

    static void onConnection(void* self, MHD_Connection* connection, void** /*context*/, MHD_ConnectionNotificationCode code) {
        HeadDeadline* deadline = static_cast<State*>(self)->headDeadline.get();
        if (deadline == nullptr) return;
        if (code == MHD_CONNECTION_NOTIFY_CLOSED) return deadline->closed(connection);
        const auto* info = static_cast<State*>(self)->mhd->connectionInfo(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (info != nullptr) deadline->opened(connection, info->connect_fd);
    }

    // Called once when a request's head is in, and once more after a hold ends.
    MHD_Result answer(MHD_Connection* connection, std::string_view path, std::string_view method, std::size_t* bodySize,
                      void** seen) {
        const bool firstCall = *seen == nullptr;
        *seen = &seenOnce;
        if (firstCall && headDeadline) headDeadline->headIn(connection);
        if (*bodySize != 0) {  // a body is never read
            *bodySize = 0;
            return MHD_YES;
        }
        if (method != MHD_HTTP_METHOD_GET && method != MHD_HTTP_METHOD_HEAD) return respond(connection, method, path, {false, 404, {}}, nullptr);
        if (path == kPrivacyPath) return respond(connection, method, path, {false, 200, privacyPage()}, "text/html; charset=utf-8");
        if (path != kTimePath) return respond(connection, method, path, {false, 404, {}}, nullptr);
        if (firstCall && holdIfSlow(connection)) return MHD_YES;
        Answer time;
        {
            std::lock_guard lock(mutex);
            time = timeAnswerLocked();
        }
        return respond(connection, method, path, time, "text/plain");
    }

    // One answer per connection: the connection closes once it has gone out.
    MHD_Result respond(MHD_Connection* connection, std::string_view method, std::string_view path, const Answer& answer,
                       const char* type) {
        MHD_Response* response =
            mhd->createResponse(answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
        if (response == nullptr) return MHD_NO;
        if (type != nullptr) mhd->addHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
        mhd->addHeader(response, MHD_HTTP_HEADER_CONNECTION, "close");
        const MHD_Result queued = mhd->queueResponse(connection, static_cast<unsigned>(answer.status), response);
        mhd->destroyResponse(response);
        if (options.log)
            options.log(formatTimeText(systemSeconds()) + " " + clientAddress(*mhd, connection) + " " + std::string(method) + " " +
                        std::string(path) + " " + std::to_string(answer.status));
        return queued;
    }

    bool readCertificate(std::string* error) {
        if (readWhole(options.certificate, certificateText) && readWhole(options.key, keyText)) return true;
        if (error) *error = "cannot read the certificate " + options.certificate.string() + " or the key " + options.key.string();
        return false;
    }

    MHD_Daemon* startDaemon() {
        const unsigned threads = options.threads > 0 ? static_cast<unsigned>(options.threads) : std::max(1u, std::thread::hardware_concurrency());
        const unsigned connections = std::max(connectionRoom(options.maxConnections), threads);
        std::vector<MHD_OptionItem> items{
            {MHD_OPTION_LISTEN_SOCKET, listener, nullptr},
            {MHD_OPTION_CONNECTION_TIMEOUT, std::max(1, options.idleSeconds), nullptr},
            {MHD_OPTION_PER_IP_CONNECTION_LIMIT, std::max(0, options.connectionsPerClient), nullptr},
            {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(connections), nullptr},
            {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(kConnectionBytes), nullptr},
            {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&State::onConnection), this},
        };
        if (threads > 1) items.push_back({MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(threads), nullptr});
        if (secure) {
            items.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, certificateText.data()});
            items.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, keyText.data()});
        }
        items.push_back({MHD_OPTION_END, 0, nullptr});
        // Each thread watches its share of the connections (epoll on Linux).
        unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
        if (secure) flags |= MHD_USE_TLS;
        return mhd->startDaemon(flags, 0, nullptr, nullptr, &State::onRequest, this, MHD_OPTION_ARRAY, items.data(),
                                MHD_OPTION_END);
    }

    bool listen(std::string* error) {
        secure = !options.certificate.empty() || !options.key.empty();
        if (secure && !readCertificate(error)) return false;
        listener = openListener(options.host, port);
        if (listener < 0) {
            if (error) *error = "cannot listen on " + options.host + ":" + std::to_string(port);
            return false;
        }
        if (options.headSeconds > 0) {
            headDeadline = std::make_unique<HeadDeadline>(options.headSeconds);
            headDeadline->start();
        }
        if (options.startOnFirstConnection) return waitForFirstConnection();
        if (!(mhd = Microhttpd::open())) {
            if (error) *error = "libmicrohttpd (libmicrohttpd.so.12) cannot be opened";
            headDeadline.reset();
            ::close(listener);
            listener = -1;
            return false;
        }
        daemon = startDaemon();
        if (daemon != nullptr) return true;
        headDeadline.reset();
        ::close(listener);
        listener = -1;
        if (error) {
            *error = secure ? "cannot use the certificate " + options.certificate.string() + " with the key " + options.key.string()
                            : "cannot start answering on " + options.host + ":" + std::to_string(port);
        }
        return false;
    }

    // Connections queue on the bound socket until the daemon takes them over.
    bool waitForFirstConnection() {
        wake = eventfd(0, EFD_CLOEXEC);
        waiter = std::thread([this] {
            pollfd watched[2] = {{listener, POLLIN, 0}, {wake, POLLIN, 0}};
            while (poll(watched, 2, -1) < 0 && errno == EINTR) {
            }
            if (watched[1].revents != 0) return;  // called off
            std::lock_guard lock(mutex);          // holds reach the daemon's calls only once it is set
            if ((mhd = Microhttpd::open())) daemon = startDaemon();
            if (daemon == nullptr) {  // nobody can answer: refuse rather than leave them waiting
                ::close(listener);
                listener = -1;
            }
        });
        return true;
    }

    void stopWaiting() {
        if (!waiter.joinable()) return;
        const std::uint64_t one = 1;
        if (::write(wake, &one, sizeof one) < 0) {
        }
        waiter.join();
        ::close(wake);
        wake = -1;
    }

    void close() {
        stopWaiting();
        {
            std::lock_guard lock(mutex);
            stopping = true;
            releaseEndedLocked();
        }
        if (daemon == nullptr && listener >= 0) {  // never answered: nothing took the socket over
            ::close(listener);
            listener = -1;
        }
        if (daemon != nullptr) {
            // The daemon lets go of the listening socket, which is closed once it has stopped.
            const MHD_socket quiesced = mhd->quiesceDaemon(daemon);
            mhd->stopDaemon(daemon);
            daemon = nullptr;
            if (quiesced != MHD_INVALID_SOCKET) ::close(quiesced);
            listener = -1;
        }
        headDeadline.reset();
        std::lock_guard lock(mutex);
        holds.clear();
        stopping = false;
    }
};

TimeServer::TimeServer(TimeServerOptions options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
    state_->port = state_->options.port;
}

TimeServer::~TimeServer() { stop(); }

bool TimeServer::start(std::string* error) { return state_->listen(error); }

void TimeServer::stop() { state_->close(); }

int TimeServer::port() const { return state_->port; }

std::string TimeServer::baseUrl() const {
    return std::string(state_->secure ? "https://" : "http://") + state_->options.host + ":" + std::to_string(state_->port);
}

std::int64_t TimeServer::now() const {
    std::lock_guard lock(state_->mutex);
    return state_->nowLocked();
}

void TimeServer::setTime(std::int64_t seconds) {
    std::lock_guard lock(state_->mutex);
    state_->clock = State::Clock::Frozen;
    state_->base = seconds;
}

void TimeServer::advance(std::int64_t seconds) {
    std::lock_guard lock(state_->mutex);
    // On the system clock the offset moves and time keeps running from the new place; in the other
    // modes the shown moment itself moves. Negative seconds go back.
    if (state_->clock == State::Clock::System) state_->offset += seconds;
    else state_->base += seconds;
}

void TimeServer::followRunner() {
    std::lock_guard lock(state_->mutex);
    // Read before the mode changes, so the clock goes on from what it showed: system time 5000
    // with an offset of 60 gives a base of 5060.
    state_->base = state_->nowLocked();
    state_->runnerAtBase = state_->runner;
    state_->clock = State::Clock::Runner;
}

void TimeServer::setRunnerClock(double seconds) {
    std::lock_guard lock(state_->mutex);
    state_->runner = seconds;
    state_->releaseEndedLocked();
}

void TimeServer::fail() {
    std::lock_guard lock(state_->mutex);
    state_->failing = true;
}

void TimeServer::garbage() {
    std::lock_guard lock(state_->mutex);
    state_->garbled = true;
}

void TimeServer::down() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->isDown) return;
        state_->isDown = true;
    }
    // Called after the scope has freed the mutex, because close() locks it itself.
    state_->close();
}

void TimeServer::slow(double runnerSeconds) {
    std::lock_guard lock(state_->mutex);
    state_->slowSeconds = runnerSeconds > 0 ? runnerSeconds : 0;
    state_->releaseEndedLocked();
}

void TimeServer::ok() {
    bool wasDown = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->failing = state_->garbled = false;
        state_->slowSeconds = 0;
        wasDown = state_->isDown;
        state_->isDown = false;
        state_->releaseEndedLocked();
    }
    if (wasDown) state_->listen(nullptr);
}

int TimeServer::heldRequests() const {
    std::lock_guard lock(state_->mutex);
    return state_->heldLocked();
}

std::string TimeServer::describe() const {
    std::lock_guard lock(state_->mutex);
    std::string text;
    switch (state_->clock) {
        case State::Clock::System: text = "system"; break;
        case State::Clock::Frozen: text = "frozen"; break;
        case State::Clock::Runner: text = "runner"; break;
    }
    text += " " + formatTimeText(state_->nowLocked());
    if (state_->failing) text += " fail";
    if (state_->garbled) text += " garbage";
    if (state_->isDown) text += " down";
    if (state_->slowSeconds > 0) text += " slow " + formatReal(state_->slowSeconds);
    return text;
}

// The same answers as the server's threads give; a held answer is released once the
// runner's clock passes the hold, as a held thread would be.
std::optional<TimeServer::Answer> TimeServer::answerInProcess(std::string_view path, double askedAt) const {
    std::lock_guard lock(state_->mutex);
    if (state_->isDown) return Answer{true, 0, {}};
    if (path == kPrivacyPath) return Answer{false, 200, state_->privacyPage()};
    if (path != kTimePath) return Answer{false, 404, {}};
    // Asked at 10 with a slowness of 3, this gives nothing until the runner reaches 13, and the
    // caller has to ask again. No entry goes into `holds`, so heldRequests() does not count such a
    // request.
    if (state_->stillHeld(askedAt + state_->slowSeconds)) return std::nullopt;
    return state_->timeAnswerLocked();
}

}  // namespace dw::web
