// Time: setters that refuse values that would stop or reverse the clock by accident.
#include "engine/runtime/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Warning("Time: fixed step " + std::to_string(seconds) + " refused; it stays " +
                     std::to_string(s_.fixedDeltaTime));
        return;
    }
    s_.fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time: time scale " + std::to_string(scale) + " refused");
        return;
    }
    s_.timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) s_.maximumDeltaTime = seconds;
}

}  // namespace engine
