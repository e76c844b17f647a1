// HapticPattern: what each typed haptic feels like on a two-motor rumble device, as pulses in time.
// The low-frequency motor gives weight, the high-frequency one sharpness; impacts are one pulse,
// notifications (success, warning, failure) two or three. Depends on HapticType.
#pragma once

#include <span>

#include "engine/device/HapticType.h"

namespace engine {

struct RumblePulse {
    double at = 0.0;             // seconds after the haptic starts
    float lowFrequency = 0.0f;   // strength 0..1 of the heavy motor
    float highFrequency = 0.0f;  // strength 0..1 of the light motor
    double duration = 0.0;       // seconds
};

// Pulses in time order; empty for None and for a value outside the enumeration.
std::span<const RumblePulse> GetHapticPattern(HapticType type);
// The plain device vibration.
std::span<const RumblePulse> GetVibrationPattern();

}  // namespace engine
