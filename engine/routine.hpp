/*
 * Wraps a coroutine frame in a move-only owner and gives its promise a record of what the routine
 * waits for. The body does not start by itself: whoever holds the handle resumes it, and each
 * co_await passes through an await_transform overload and suspends again. The promise also carries
 * pointers to three clocks, null until someone sets them.
 */
#pragma once
// TimedRoutine: a script's routine that runs across frames, written as a C++20 coroutine.
//
//   eng::TimedRoutine Oven::Bake(float seconds) {
//       co_await eng::Wait(seconds);        // scaled seconds
//       co_await eng::WaitRealtime(0.5f);   // real seconds
//       co_await eng::NextFrame();
//       co_await eng::EndOfFrame();
//   }
#include <coroutine>
#include <exception>
#include <string>
#include <utility>

namespace eng {

struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
};
struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

enum class WaitKind { None, Scaled, Real, NextFrame, EndOfFrame };

class TimedRoutine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitStart = 0.0;
        double waitLength = 0.0;
        long long waitFrame = 0;
        std::exception_ptr error;
        const double* scaledClock = nullptr;
        const double* realClock = nullptr;
        const long long* frameClock = nullptr;

        TimedRoutine get_return_object() {
            return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Starts suspended, so the clock pointers can be set through the handle before any line of
        // the body runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the frame after the body ends, so that `error` can still be read; it is freed only
        // when the handle's owner destroys it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Because these overloads exist, co_await in a routine accepts just these four waits;
        // other operand types do not compile.
        std::suspend_always await_transform(Wait w);
        std::suspend_always await_transform(WaitRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedRoutine() = default;
    explicit TimedRoutine(Handle h) : handle_(h) {}
    TimedRoutine(TimedRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    TimedRoutine(const TimedRoutine&) = delete;
    TimedRoutine& operator=(const TimedRoutine&) = delete;
    ~TimedRoutine() {
        if (handle_) handle_.destroy();
    }
    // Hands the frame to the caller, who must destroy it; the destructor here then finds an empty
    // handle.
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Identifies one running routine; stays valid (and harmless) after the routine ends.
struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace eng
