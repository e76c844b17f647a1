// Haptics: the process-wide current haptics and the back-end choice. Depends on RumbleHaptics and
// SdlRumbleMotor.
#include "engine/device/Haptics.h"

#include "engine/device/RumbleHaptics.h"
#include "engine/device/SdlRumbleMotor.h"

namespace engine {
namespace {

Haptics* g_current = nullptr;

}  // namespace

void SetCurrentHaptics(Haptics* haptics) {
    g_current = haptics;
}

Haptics& GetCurrentHaptics() {
    static NullHaptics silent;
    return g_current ? *g_current : silent;
}

std::unique_ptr<Haptics> CreateHaptics(bool headless) {
    if (headless) return std::make_unique<NullHaptics>();
    return std::make_unique<RumbleHaptics>(std::make_unique<SdlRumbleMotor>());
}

}  // namespace engine
