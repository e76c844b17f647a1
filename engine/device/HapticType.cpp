// HapticType: names for log lines and test output. Depends on nothing.
#include "engine/device/HapticType.h"

namespace engine {

// Maps each haptic type to a string literal, so the result is never null and never needs freeing.
const char* GetHapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
        case HapticType::RigidImpact:
            return "RigidImpact";
        case HapticType::SoftImpact:
            return "SoftImpact";
        case HapticType::None:
            return "None";
    }
    // The switch has no default, which lets a compiler warn when a new enumerator lacks a case. A
    // value cast from a number such as 10 ends up here.
    return "unknown";
}

}  // namespace engine
