// Haptics: the haptics device behind an interface, so the desktop rumbles a game controller, tests
// record, and headless runs feel nothing. Also the process-wide haptics the game calls, like a
// platform's static haptics API. Depends on HapticType.
#pragma once

#include <memory>

#include "engine/device/HapticType.h"

namespace engine {

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual const char* GetBackendName() const = 0;
    // One typed haptic; a newer one replaces what is still playing. None plays nothing.
    virtual void PlayHaptic(HapticType type) = 0;
    // The plain device vibration (a long buzz), not one of the typed haptics.
    virtual void Vibrate() = 0;
    // Once a frame with the unscaled frame time; multi-pulse haptics advance here.
    virtual void Update(double unscaledDeltaSeconds) {}
};

// Feels nothing; the headless back end and the default before the application sets one.
class NullHaptics final : public Haptics {
public:
    const char* GetBackendName() const override { return "null"; }
    void PlayHaptic(HapticType) override {}
    void Vibrate() override {}
};

// The haptics the game reaches; the application sets it at start-up and clears it (nullptr) before
// destroying it. Without one set, a NullHaptics answers.
void SetCurrentHaptics(Haptics* haptics);
Haptics& GetCurrentHaptics();

// Headless: NullHaptics. Otherwise the game-controller rumble, which stays silent without a
// controller.
std::unique_ptr<Haptics> CreateHaptics(bool headless);

}  // namespace engine
