// TimeController: platform physics step and time freezes.
#include "core/TimeController.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

namespace drapa {

void TimeController::Start() {
    // 0.025 s means 40 physics steps per second of game time, 0.02 s means 50.
    engine::Time::SetFixedDeltaTime(engine::Application::isAndroid() ? ANDROID_FIXED_STEP
                                                                     : DEFAULT_FIXED_STEP);
}

engine::Routine TimeController::TimeFreezeProcess(float timeScale, int frames) {
    engine::Time::SetTimeScale(timeScale);
    // Counting frames works even at time scale 0. With frames at 0 or below the scale returns to 1
    // without waiting.
    for (int i = 0; i < frames; ++i)
        co_await engine::WaitForNextFrame{};
    engine::Time::SetTimeScale(1.0f);
}

engine::Routine TimeController::TimeFreezeProcess(float timeScale, float durationInSeconds) {
    engine::Time::SetTimeScale(timeScale);
    // The wait uses real time because a scaled one would stretch: 0.5 s at scale 0.1 would last 5
    // s, and at scale 0 it would not end.
    co_await engine::WaitForSecondsRealtime{durationInSeconds};
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace drapa
