// RecordingHaptics: a haptics back end for tests that keeps every call in order, so a test can
// check which haptic the game asked for and when. Depends on Haptics.
#pragma once

#include <vector>

#include "engine/device/Haptics.h"

namespace engine {

struct HapticCall {
    enum class Kind { Haptic, Vibration };
    Kind kind = Kind::Haptic;
    HapticType type = HapticType::None;  // for Kind::Haptic
    double time = 0.0;                   // the recorder's clock (sum of Update steps) at the call

    friend bool operator==(const HapticCall&, const HapticCall&) = default;
};

class RecordingHaptics final : public Haptics {
public:
    const char* GetBackendName() const override { return "recording"; }
    void PlayHaptic(HapticType type) override { calls_.push_back({HapticCall::Kind::Haptic, type, clock_}); }
    void Vibrate() override { calls_.push_back({HapticCall::Kind::Vibration, HapticType::None, clock_}); }
    void Update(double unscaledDeltaSeconds) override {
        if (unscaledDeltaSeconds > 0.0) clock_ += unscaledDeltaSeconds;
    }

    const std::vector<HapticCall>& GetCalls() const { return calls_; }
    // The typed haptics only, in order; the usual thing a test compares.
    std::vector<HapticType> GetHapticTypes() const;
    int CountVibrations() const;
    void Clear() { calls_.clear(); }

private:
    std::vector<HapticCall> calls_;
    double clock_ = 0.0;
};

}  // namespace engine
