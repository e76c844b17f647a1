// Timer: the shop's frame-driven countdown with ticks. Its owner advances it once a frame with the
// frame time (the shop's two timers each belong to one component, so no global time manager is
// needed). Start(d) restarts it, taking d as the duration when d > 0; Ticked fires every frame with
// tickRate 0, else each time the elapsed time passes another tickRate; Stopped fires when it runs
// out or is stopped. Dispose stops it silently and drops every listener. Depends on Event.
#pragma once

#include "engine/core/Event.h"

namespace drapa {

class Timer {
public:
    Timer(float duration, float tickRate, bool loop) : tickRate(tickRate), duration_(duration), loop_(loop) {}

    float tickRate = 0.0f;
    engine::Event<> Ticked;
    engine::Event<> Stopped;

    void Start(float duration = 0.0f);
    void Stop();
    void Dispose();
    // One frame of `dt` seconds; nothing while not running.
    void Advance(float dt);

    bool IsRunning() const { return running_; }
    float Duration() const { return duration_; }
    float Elapsed() const { return elapsed_; }
    float PastNormalized() const;
    float Left() const { return duration_ - elapsed_; }
    bool IsOver() const { return elapsed_ >= duration_; }

private:
    float duration_ = 0.0f;
    bool loop_ = false;
    bool running_ = false;
    float elapsed_ = 0.0f;
    int ticks_ = 0;
};

}  // namespace drapa
