// TimeController: sets the physics step for the platform when the scene starts (0.025 s on
// Android, 0.02 s elsewhere), and the time-freeze routines: a time scale held for some frames or
// some real seconds, then back to 1. Depends on Behaviour, Time, Application.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Routine.h"

namespace drapa {

class TimeController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TimeController";
    static constexpr float ANDROID_FIXED_STEP = 0.025f;
    static constexpr float DEFAULT_FIXED_STEP = 0.02f;

    static void Reflect(engine::TypeBuilder<TimeController>&) {}

    void Start() override;

    // Run with some component's StartCoroutine.
    static engine::Routine TimeFreezeProcess(float timeScale, int frames);
    static engine::Routine TimeFreezeProcess(float timeScale, float durationInSeconds);
};

}  // namespace drapa
