// RumbleHaptics: plays the typed haptics as rumble pulses on a RumbleMotor: the first pulse at
// once, the later pulses of a pattern from Update, so a two-tap "success" keeps its rhythm.
// Depends on Haptics, HapticPattern and RumbleMotor.
#pragma once

#include <memory>
#include <vector>

#include "engine/device/HapticPattern.h"
#include "engine/device/Haptics.h"
#include "engine/device/RumbleMotor.h"

namespace engine {

class RumbleHaptics final : public Haptics {
public:
    explicit RumbleHaptics(std::unique_ptr<RumbleMotor> motor);

    const char* GetBackendName() const override { return "rumble"; }
    void PlayHaptic(HapticType type) override;
    void Vibrate() override;
    void Update(double unscaledDeltaSeconds) override;

    // Pulses of the current pattern not yet sent to the motor.
    int CountPendingPulses() const { return static_cast<int>(pending_.size()); }

private:
    void StartPattern(std::span<const RumblePulse> pattern);

    std::unique_ptr<RumbleMotor> motor_;
    std::vector<RumblePulse> pending_;  // `at` counts from the start of the current pattern
    double clock_ = 0.0;                // seconds since the current pattern started
    bool warnedUnknownType_ = false;
};

}  // namespace engine
