// Timed sequences: coroutines that wait in game time and run on the game thread.
//
//   Sequence Lamp::blink() { co_await wait(1.0); light->setActive(false); }
//   start(blink());   // runs up to the first wait at once
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/coroutine.h"

namespace hotel {

class Sequence {
public:
    struct promise_type {
        double deadline = 0;
        std::uint64_t issuedFrame = 0;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    double deadline() const { return h_.promise().deadline; }
    std::uint64_t issuedFrame() const { return h_.promise().issuedFrame; }
    // Runs the next step; rethrows what the step threw (the sequence is then over).
    void resume();
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    Handle h_;
};

// The awaitable of `co_await wait(seconds)`: resumes on the first later frame whose game time has
// reached the deadline.
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline Wait wait(double seconds) { return Wait{seconds}; }

}  // namespace hotel
