// HapticManager: mute, cooldown and the calls into the haptics device.
#include "core/HapticManager.h"

#include <optional>

#include "engine/device/Haptics.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

namespace drapa {

void HapticManager::Reflect(engine::TypeBuilder<HapticManager>& b) {
    b.Field("minTimeBetweenHaptic", &HapticManager::minTimeBetweenHaptic);
}

void HapticManager::Awake() {
    ComponentSingleton<HapticManager>::Awake();
    // The flag is set once here, so a later UnMute or ToggleMute lifts it.
    if (engine::Application::isAndroid()) SetMuted(true);
}

bool HapticManager::TakeCooldownSlot() {
    const float now = engine::Time::time();
    // The checkpoint starts at the lowest float, so the first call passes. With 0.1 s, after a
    // haptic at 2.00 one at 2.05 is refused and leaves the checkpoint alone, so one at 2.125
    // passes.
    if (now - hapticFeedbackCooldownTimeCheckpoint < minTimeBetweenHaptic) return false;
    hapticFeedbackCooldownTimeCheckpoint = now;
    return true;
}

void HapticManager::Vibrate(engine::HapticType hapticType) {
    // Mute is tested before the slot is taken, so a muted haptic does not use up the cooldown that
    // TriggerVibrate shares.
    if (muted) return;
    if (!TakeCooldownSlot()) return;
    engine::GetCurrentHaptics().PlayHaptic(hapticType);
}

void HapticManager::TriggerDefault() {
    engine::GetCurrentHaptics().Vibrate();
}

void HapticManager::TriggerVibrate() {
    if (!TakeCooldownSlot()) return;
    engine::GetCurrentHaptics().Vibrate();
}

std::optional<engine::HapticType> ParseHapticType(std::string_view name) {
    // Walks the enumeration by integer value, so Selection must stay first and None last, with no
    // gaps. None itself is in the range.
    for (int i = int(engine::HapticType::Selection); i <= int(engine::HapticType::None); ++i) {
        const auto type = engine::HapticType(i);
        if (name == engine::GetHapticTypeName(type)) return type;
    }
    return std::nullopt;
}

}  // namespace drapa
