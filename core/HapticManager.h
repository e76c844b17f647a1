// HapticManager: the game's haptic front end. Typed haptics go through a mute and a cooldown:
// haptics closer together than minTimeBetweenHaptic (engine time) are dropped, not queued. On
// Android it is muted from creation, so there only the direct haptics of the breakable wall are
// felt. Depends on ComponentSingleton, engine/device/Haptics, Time, Application.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

#include "core/ComponentSingleton.h"
#include "engine/core/Reflection.h"
#include "engine/device/HapticType.h"

namespace drapa {

class HapticManager : public ComponentSingleton<HapticManager> {
public:
    static constexpr const char* kTypeName = "HapticManager";
    static constexpr std::string_view HAPTIC_ACTIVE_KEY = "HapticActive";

    float minTimeBetweenHaptic = 0.1f;
    float hapticFeedbackCooldownTimeCheckpoint = std::numeric_limits<float>::lowest();

    static void Reflect(engine::TypeBuilder<HapticManager>& b);

    bool Muted() const { return muted; }
    void SetMuted(bool value) { muted = value; }
    void Mute() { muted = true; }
    void UnMute() { muted = false; }
    void ToggleMute() { muted = !muted; }

    // One haptic of that type, unless muted or inside the cooldown.
    void Vibrate(engine::HapticType hapticType);
    void TriggerSelection() { Vibrate(engine::HapticType::Selection); }
    void TriggerSuccess() { Vibrate(engine::HapticType::Success); }
    void TriggerWarning() { Vibrate(engine::HapticType::Warning); }
    void TriggerFailure() { Vibrate(engine::HapticType::Failure); }
    void TriggerLightImpact() { Vibrate(engine::HapticType::LightImpact); }
    void TriggerMediumImpact() { Vibrate(engine::HapticType::MediumImpact); }
    void TriggerHeavyImpact() { Vibrate(engine::HapticType::HeavyImpact); }
    // The plain device vibration: no mute, no cooldown.
    void TriggerDefault();
    // The plain vibration through the cooldown, whatever the mute says.
    void TriggerVibrate();
    void Cancel() {}

    void Awake() override;

private:
    // Inside the cooldown: false. Otherwise takes the slot (the checkpoint moves to now).
    bool TakeCooldownSlot();

    bool muted = false;
};

// "SoftImpact" -> HapticType::SoftImpact; nothing for a name that is not one.
std::optional<engine::HapticType> ParseHapticType(std::string_view name);

}  // namespace drapa
