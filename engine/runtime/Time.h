// Time: the frame clock the loop advances. Game time follows the time scale (0 freezes it and the
// fixed steps); real time always runs. Inside a fixed step deltaTime reads as the fixed step, as
// game code expects. Tests advance it through the EngineLoop with chosen frame times, never by
// sleeping. Depends on nothing.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    float time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
    double realtime = 0;
    float fixedTime = 0, fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0, fixedStepCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time() { return s_.time; }
    static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
    static float unscaledTime() { return s_.unscaledTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static double realtimeSinceStartup() { return s_.realtime; }
    static float fixedTime() { return s_.fixedTime; }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds);
    static float timeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale);
    // Longest game-time step one frame may take (a hitch does not fling the physics).
    static float maximumDeltaTime() { return s_.maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds);
    static int64_t frameCount() { return s_.frameCount; }
    static int64_t fixedStepCount() { return s_.fixedStepCount; }
    static bool inFixedTimeStep() { return s_.inFixedStep; }

    // The loop's side.
    using State = TimeState;
    static State& Mutable() { return s_; }
    static void Reset() { s_ = State{}; }

private:
    static inline State s_{};
};

}  // namespace engine
