// TimeScaleManager: holds the time scale the game wants and how fast to reach it, with the physics
// step captured when it was created. Nothing applies them yet; they are read by whoever does.
// Depends on SimpleSingleton, Time.
#pragma once

#include "core/SimpleSingleton.h"
#include "engine/core/Reflection.h"

namespace drapa {

class TimeScaleManager : public SimpleSingleton<TimeScaleManager> {
public:
    static constexpr const char* kTypeName = "TimeScaleManager";

    float TimeScale = 1.0f;
    float LerpTime = 0.1f;

    static void Reflect(engine::TypeBuilder<TimeScaleManager>& b) {
        b.Field("TimeScale", &TimeScaleManager::TimeScale).Field("LerpTime", &TimeScaleManager::LerpTime);
    }

    void Set(float timeScale, float lerpTime) {
        TimeScale = timeScale;
        LerpTime = lerpTime;
    }
    float FixedDeltaTime() const { return fixedDeltaTime; }

    void Awake() override;

private:
    float fixedDeltaTime = 0.02f;
};

}  // namespace drapa
