#pragma once
// Timed sequences: C++20 coroutines owned by the component that starts them.
//
//   Sequence RefreshLoop() {
//       for (;;) { Refresh(); co_await waitRealSeconds(2); }
//   }
//   startSequence(RefreshLoop());
//
// A sequence runs at once up to its first wait; the engine resumes it in the sequence phase
// of a later frame, after every update. It ends when its body returns, when its owner is
// destroyed, or when the owner's object is deactivated.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace dw::engine {

namespace wait {
struct NextFrame {};
struct GameSeconds {
    double seconds;
};  ///< scaled time; stands still at time scale 0
struct RealSeconds {
    double seconds;
};  ///< unscaled time
struct Until {
    std::function<bool()> done;
};  ///< checked once per frame
}  // namespace wait

using WaitRequest = std::variant<std::monostate, wait::NextFrame, wait::GameSeconds, wait::RealSeconds, wait::Until>;

class Sequence {
public:
    struct promise_type {
        WaitRequest request;
        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

template <class Request>
struct WaitAwaiter {
    Request request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().request = std::move(request); }
    void await_resume() const noexcept {}
};

inline auto waitNextFrame() { return WaitAwaiter<wait::NextFrame>{{}}; }
inline auto waitSeconds(double gameSeconds) { return WaitAwaiter<wait::GameSeconds>{{gameSeconds}}; }
inline auto waitRealSeconds(double realSeconds) { return WaitAwaiter<wait::RealSeconds>{{realSeconds}}; }
inline auto waitUntil(std::function<bool()> done) { return WaitAwaiter<wait::Until>{{std::move(done)}}; }

/// A job that completes in a later frame: a scene load, a web request.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    void complete() { done_ = true; }

private:
    bool done_ = false;
};

inline auto waitFor(std::shared_ptr<AsyncOperation> op) {
    return waitUntil([op = std::move(op)] { return op->isDone(); });
}

}  // namespace dw::engine
