#pragma once

#include <exception>
#include <utility>

#include "platform/std_compat.hpp"

namespace furrow {

enum class TimeStream : unsigned char { Game, Real };

// A routine that runs across frames: `co_await wait(s)` suspends it for s seconds of scaled game
// time (or real time). It does nothing until handed to a behaviour's startSequence, which runs its
// first step at once; from then on the engine owns it.
class TimedSequence {
public:
    struct promise_type {
        double pendingWait = 0.0;
        TimeStream pendingStream = TimeStream::Game;

        TimedSequence get_return_object() {
            return TimedSequence(compat::coroutine_handle<promise_type>::from_promise(*this));
        }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = compat::coroutine_handle<promise_type>;

    TimedSequence() = default;
    explicit TimedSequence(Handle h) : m_handle(h) {}
    TimedSequence(TimedSequence&& o) noexcept : m_handle(std::exchange(o.m_handle, nullptr)) {}
    TimedSequence& operator=(TimedSequence&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, nullptr);
        }
        return *this;
    }
    TimedSequence(const TimedSequence&) = delete;
    TimedSequence& operator=(const TimedSequence&) = delete;
    ~TimedSequence() { reset(); }

    [[nodiscard]] Handle release() { return std::exchange(m_handle, nullptr); }
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(m_handle); }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = nullptr;
    }
    Handle m_handle;
};

// Awaited inside a TimedSequence: records the wait in the promise; the scheduler that resumed the
// sequence reads it when the step returns.
struct Wait {
    double seconds = 0.0;
    TimeStream stream = TimeStream::Game;

    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h) const noexcept {
        h.promise().pendingWait = seconds;
        h.promise().pendingStream = stream;
    }
    void await_resume() const noexcept {}
};

}  // namespace furrow
