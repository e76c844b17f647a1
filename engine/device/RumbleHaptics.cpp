// RumbleHaptics: a small pulse queue over a clock driven by Update. Depends on RumbleMotor and the
// log.
#include "engine/device/RumbleHaptics.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

RumbleHaptics::RumbleHaptics(std::unique_ptr<RumbleMotor> motor) : motor_(std::move(motor)) {}

void RumbleHaptics::PlayHaptic(HapticType type) {
    const std::span<const RumblePulse> pattern = GetHapticPattern(type);
    if (pattern.empty() && type != HapticType::None && !warnedUnknownType_) {
        Log::Warning("haptics: unknown haptic type " + std::to_string(static_cast<int>(type)) +
                     "; nothing played");
        warnedUnknownType_ = true;
    }
    StartPattern(pattern);
}

void RumbleHaptics::Vibrate() {
    StartPattern(GetVibrationPattern());
}

void RumbleHaptics::StartPattern(std::span<const RumblePulse> pattern) {
    // A newer haptic cuts the rest of the older one, as phone haptics do.
    pending_.assign(pattern.begin(), pattern.end());
    clock_ = 0.0;
    Update(0.0);
}

void RumbleHaptics::Update(double unscaledDeltaSeconds) {
    if (pending_.empty()) return;
    if (std::isfinite(unscaledDeltaSeconds) && unscaledDeltaSeconds > 0.0) clock_ += unscaledDeltaSeconds;
    std::size_t sent = 0;
    while (sent < pending_.size() && pending_[sent].at <= clock_) {
        const RumblePulse& pulse = pending_[sent];
        if (motor_) motor_->Rumble(pulse.lowFrequency, pulse.highFrequency, pulse.duration);
        ++sent;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
}

}  // namespace engine
