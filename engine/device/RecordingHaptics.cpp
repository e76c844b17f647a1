// RecordingHaptics: filters over the recorded calls. Depends on Haptics.
#include "engine/device/RecordingHaptics.h"

#include <algorithm>

namespace engine {

// Derives test-friendly views from the recorded call list, which they leave unchanged: the typed
// haptics in call order, and the number of plain vibrations. A PlayHaptic(None) call is listed
// too, as None.
std::vector<HapticType> RecordingHaptics::GetHapticTypes() const {
    std::vector<HapticType> types;
    for (const HapticCall& call : calls_) {
        if (call.kind == HapticCall::Kind::Haptic) types.push_back(call.type);
    }
    return types;
}

int RecordingHaptics::CountVibrations() const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const HapticCall& call) {
        return call.kind == HapticCall::Kind::Vibration;
    }));
}

}  // namespace engine
