#include "platform/web/TimeServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "platform/web/TimeText.h"

namespace dw::web {

namespace {

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string formatReal(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

constexpr const char* kTimePath = "/scr/servertime.php";
constexpr const char* kPrivacyPath = "/privacy-policy/";

}  // namespace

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
    std::condition_variable released;
    Clock clock = Clock::System;
    std::int64_t offset = 0;  // System: added to the system clock
    std::int64_t base = 0;    // Frozen and Runner: the moment shown
    double runnerAtBase = 0;  // Runner: the runner's clock when `base` was shown
    double runner = 0;
    bool failing = false, garbled = false, isDown = false, stopping = false;
    double slowSeconds = 0;
    std::multiset<double> holds;  // the runner's time at which each held answer goes out

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool secure = false;

    std::int64_t nowLocked() const {
        switch (clock) {
            case Clock::System: return systemSeconds() + offset;
            case Clock::Frozen: return base;
            case Clock::Runner: return base + static_cast<std::int64_t>(runner - runnerAtBase);
        }
        return base;
    }

    // Holds an answer while the server is slow, until the runner's clock has moved on far
    // enough (or the server stops, or `ok` lifts the hold).
    void holdIfSlow(std::unique_lock<std::mutex>& lock) {
        if (slowSeconds <= 0) return;
        auto hold = holds.insert(runner + slowSeconds);
        released.wait(lock, [&] { return !stillHeld(*hold); });
        holds.erase(hold);
    }

    // A hold ends the moment the runner's clock reaches it, even before its thread wakes,
    // so a poll that settles waits for that answer.
    bool stillHeld(double until) const { return !stopping && slowSeconds > 0 && runner + 1e-9 < until; }

    int heldLocked() const {
        int count = 0;
        for (double until : holds)
            if (stillHeld(until)) ++count;
        return count;
    }

    Answer timeAnswerLocked() const {
        if (failing) return {false, 500, "server error"};
        if (garbled) return {false, 200, "<html>not a time</html>"};
        return {false, 200, formatTimeText(nowLocked())};
    }

    const std::string& privacyPage() const { return options.privacyPage.empty() ? defaultPrivacyPage() : options.privacyPage; }

    void answerTime(httplib::Response& response) {
        std::unique_lock lock(mutex);
        holdIfSlow(lock);
        Answer answer = timeAnswerLocked();
        response.status = answer.status;
        response.set_content(answer.body, "text/plain");
    }

    void logRequest(const httplib::Request& request, const httplib::Response& response) {
        if (!options.log) return;
        options.log(formatTimeText(systemSeconds()) + " " + request.remote_addr + " " + request.method + " " +
                    request.path + " " + std::to_string(response.status));
    }

    std::unique_ptr<httplib::Server> makeServer(std::string* error) {
        std::unique_ptr<httplib::Server> made;
        if (!options.certificate.empty() || !options.key.empty()) {
            auto tls = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.key.c_str());
            if (!tls->is_valid()) {
                if (error) *error = "cannot use the certificate " + options.certificate.string() + " with the key " +
                                    options.key.string();
                return nullptr;
            }
            secure = true;
            made = std::move(tls);
        } else {
            made = std::make_unique<httplib::Server>();
        }
        made->Get(kTimePath, [this](const httplib::Request&, httplib::Response& response) { answerTime(response); });
        made->Get(kPrivacyPath, [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(privacyPage(), "text/html; charset=utf-8");
        });
        // One answer per connection: a kept-alive connection would take one of the server's
        // few threads for as long as the client stays, and keep a stop waiting for it.
        made->set_keep_alive_max_count(1);
        if (options.threads > 0) made->new_task_queue = [n = options.threads] { return new httplib::ThreadPool(static_cast<size_t>(n)); };
        made->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            logRequest(request, response);
        });
        return made;
    }

    bool listen(std::string* error) {
        server = makeServer(error);
        if (!server) return false;
        bool bound = false;
        if (port == 0) {
            port = server->bind_to_any_port(options.host);
            bound = port > 0;
        } else {
            bound = server->bind_to_port(options.host, port);
        }
        if (!bound) {
            if (error) *error = "cannot listen on " + options.host + ":" + std::to_string(port);
            server.reset();
            return false;
        }
        thread = std::thread([s = server.get()] { s->listen_after_bind(); });
        // A stop before the loop runs would be lost, so starting waits until it does.
        for (int i = 0; i < 2000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }

    void close() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        released.notify_all();
        if (server) server->stop();
        if (thread.joinable()) thread.join();
        server.reset();
        std::lock_guard lock(mutex);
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
    if (state_->clock == State::Clock::System) state_->offset += seconds;
    else state_->base += seconds;
}

void TimeServer::followRunner() {
    std::lock_guard lock(state_->mutex);
    state_->base = state_->nowLocked();
    state_->runnerAtBase = state_->runner;
    state_->clock = State::Clock::Runner;
}

void TimeServer::setRunnerClock(double seconds) {
    {
        std::lock_guard lock(state_->mutex);
        state_->runner = seconds;
        if (state_->holds.empty()) return;
    }
    state_->released.notify_all();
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
    state_->close();
}

void TimeServer::slow(double runnerSeconds) {
    std::lock_guard lock(state_->mutex);
    state_->slowSeconds = runnerSeconds > 0 ? runnerSeconds : 0;
}

void TimeServer::ok() {
    bool wasDown = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->failing = state_->garbled = false;
        state_->slowSeconds = 0;
        wasDown = state_->isDown;
        state_->isDown = false;
    }
    state_->released.notify_all();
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
    if (state_->stillHeld(askedAt + state_->slowSeconds)) return std::nullopt;
    return state_->timeAnswerLocked();
}

}  // namespace dw::web
