// Routine: a frame-stepped C++20 coroutine, the game's way to wait. A routine runs synchronously
// until its first wait, then the RoutineScheduler resumes it at the point of the frame its wait
// names: game seconds (frozen at time scale 0), real seconds, the next frame, the next physics
// step, the end of the frame, a condition, or another routine (which starts at once and is
// waited for). Depends on Time.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};
//       co_await WaitUntil{[this] { return ready; }};
//       co_await FadeOut();  // another Routine
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForNextFrame {};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

enum class RoutinePhase { FixedStep, Update, EndOfFrame };

namespace detail {
enum class WaitKind { Start, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, While, Child };
struct RoutineWait {
    WaitKind kind = WaitKind::Start;
    double until = 0;
    int64_t frame = 0;
    int64_t fixedStep = 0;
    std::function<bool()> condition;
};
RoutineWait StampWait(WaitKind kind, double seconds, std::function<bool()> condition);
}  // namespace detail

class Routine;

struct RoutinePromise {
    detail::RoutineWait wait;
    RoutinePromise* child = nullptr;  // set while waiting for a nested routine

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
        detail::RoutineWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<RoutinePromise> h) {
            h.promise().wait = std::move(wait);
            h.promise().child = nullptr;
        }
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter;

    WaitAwaiter await_transform(WaitForSeconds w) {
        return {detail::StampWait(detail::WaitKind::Seconds, w.seconds, {})};
    }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
        return {detail::StampWait(detail::WaitKind::RealSeconds, w.seconds, {})};
    }
    WaitAwaiter await_transform(WaitForNextFrame) {
        return {detail::StampWait(detail::WaitKind::NextFrame, 0, {})};
    }
    WaitAwaiter await_transform(WaitForFixedUpdate) {
        return {detail::StampWait(detail::WaitKind::FixedStep, 0, {})};
    }
    WaitAwaiter await_transform(WaitForEndOfFrame) {
        return {detail::StampWait(detail::WaitKind::EndOfFrame, 0, {})};
    }
    WaitAwaiter await_transform(WaitUntil w) {
        return {detail::StampWait(detail::WaitKind::Until, 0, std::move(w.condition))};
    }
    WaitAwaiter await_transform(WaitWhile w) {
        return {detail::StampWait(detail::WaitKind::While, 0, std::move(w.condition))};
    }
    ChildAwaiter await_transform(Routine child);
};

class Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Resumes the innermost waiting routine if its wait is over in `phase`, then every parent
    // whose child just finished. Returns true when the whole routine has finished.
    bool Advance(RoutinePhase phase);
    // First run, up to the first wait.
    void ResumeOnce() {
        if (handle_ && !handle_.done()) handle_.resume();
    }

private:
    friend struct RoutinePromise;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

struct RoutinePromise::ChildAwaiter {
    Routine child;
    bool await_ready() {
        child.ResumeOnce();
        return child.done();
    }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) {
        h.promise().wait.kind = detail::WaitKind::Child;
        h.promise().child = &child.handle_.promise();
    }
    void await_resume() const noexcept {}
};

inline Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}
inline RoutinePromise::ChildAwaiter RoutinePromise::await_transform(Routine child) {
    return {std::move(child)};
}

}  // namespace engine
