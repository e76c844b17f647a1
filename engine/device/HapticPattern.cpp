// HapticPattern: the pulse tables. Impacts stay under 60 ms (a tap, not a buzz); phone haptics of
// these names are that short. Depends on HapticType.
#include "engine/device/HapticPattern.h"

namespace engine {
namespace {

// Holds the fixed pulse tables and hands them out as spans, one per haptic type plus the plain
// vibration. The arrays have static storage, so a returned span stays valid for the whole run and
// callers need not copy it.
constexpr RumblePulse kSelection[] = {{0.0, 0.0f, 0.25f, 0.012}};
// Each pulse ends before the next begins, since a new pulse replaces the running one: here the
// first ends at 0.03 s, the motors rest until 0.12 s, and the second ends at 0.17 s.
constexpr RumblePulse kSuccess[] = {{0.0, 0.1f, 0.5f, 0.03}, {0.12, 0.3f, 0.8f, 0.05}};
constexpr RumblePulse kWarning[] = {{0.0, 0.4f, 0.6f, 0.05}, {0.15, 0.4f, 0.6f, 0.05}};
constexpr RumblePulse kFailure[] = {
    {0.0, 0.5f, 0.7f, 0.05}, {0.1, 0.5f, 0.7f, 0.05}, {0.2, 0.7f, 0.9f, 0.08}};
constexpr RumblePulse kLightImpact[] = {{0.0, 0.1f, 0.45f, 0.02}};
constexpr RumblePulse kMediumImpact[] = {{0.0, 0.35f, 0.6f, 0.035}};
constexpr RumblePulse kHeavyImpact[] = {{0.0, 0.8f, 0.8f, 0.05}};
constexpr RumblePulse kRigidImpact[] = {{0.0, 0.2f, 1.0f, 0.015}};
constexpr RumblePulse kSoftImpact[] = {{0.0, 0.45f, 0.15f, 0.05}};
constexpr RumblePulse kVibration[] = {{0.0, 1.0f, 1.0f, 0.4}};

}  // namespace

std::span<const RumblePulse> GetHapticPattern(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return kSelection;
        case HapticType::Success:
            return kSuccess;
        case HapticType::Warning:
            return kWarning;
        case HapticType::Failure:
            return kFailure;
        case HapticType::LightImpact:
            return kLightImpact;
        case HapticType::MediumImpact:
            return kMediumImpact;
        case HapticType::HeavyImpact:
            return kHeavyImpact;
        case HapticType::RigidImpact:
            return kRigidImpact;
        case HapticType::SoftImpact:
            return kSoftImpact;
        case HapticType::None:
            return {};
    }
    // Reached only by a value outside the enumeration. The empty span matches the one for None, so
    // a caller that must tell them apart has to look at the type too.
    return {};
}

std::span<const RumblePulse> GetVibrationPattern() {
    return kVibration;
}

}  // namespace engine
