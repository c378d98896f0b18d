#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// A waiting routine: a coroutine that waits seconds of game time.
//   Routine waitAndPlay() { co_await WaitSeconds{2}; play(); }
// Started with Component::startRoutine; it ends with its component.
class Routine {
public:
    struct promise_type {
        double wakeAt = 0;  // game time at which to resume; set by WaitSeconds
        double waitSeconds = 0;
        bool waiting = false;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// co_await WaitSeconds{s}: resume once s seconds of game time have passed.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waiting = true;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
