// Timer: elapsed time, tick counting and the stop.
#include "game/meta/Timer.h"

#include <algorithm>

namespace drapa {

void Timer::Start(float duration) {
    if (duration > 0.0f) duration_ = duration;
    elapsed_ = 0.0f;
    ticks_ = 0;
    running_ = true;
    // running_ is already true here, so a start with no usable duration still fires Stopped, once.
    if (duration_ <= 0.0f) Stop();
}

void Timer::Stop() {
    const bool wasRunning = running_;
    running_ = false;
    elapsed_ = 0.0f;
    ticks_ = 0;
    // Fired last, so a listener that calls Start again is not overwritten by the reset.
    if (wasRunning) Stopped.Fire();
}

void Timer::Dispose() {
    running_ = false;
    elapsed_ = 0.0f;
    ticks_ = 0;
    Ticked.Clear();
    Stopped.Clear();
}

void Timer::Advance(float dt) {
    if (!running_) return;
    elapsed_ += dt;
    if (tickRate <= 0.0f) {
        // At most one tick per call: with tickRate 1, a jump to 3.5 ticks once and later calls
        // catch up.
        Ticked.Fire();
    } else if (elapsed_ / tickRate > float(ticks_ + 1)) {
        ++ticks_;
        Ticked.Fire();
    }
    // A Ticked listener may have stopped the timer, hence the second check.
    if (!running_ || elapsed_ < duration_) return;
    if (loop_) {
        elapsed_ = 0.0f;
        ticks_ = 0;
        return;
    }
    Stop();
}

float Timer::PastNormalized() const {
    return duration_ > 0.0f ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
}

}  // namespace drapa
