// ButtonFeedback: click listeners for haptics and sound.
#include "core/ButtonFeedback.h"

#include "core/FeedbackSwitches.h"
#include "core/HapticManager.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace drapa {

// Adds up to two click listeners to the Button on the same object in Start and takes them off
// again in OnDestroy, with the listener ids as the link between the two.
void ButtonFeedback::Reflect(engine::TypeBuilder<ButtonFeedback>& b) {
    b.Field("UseHaptic", &ButtonFeedback::UseHaptic)
        .Field("UseSounds", &ButtonFeedback::UseSounds)
        .Field("Sound", &ButtonFeedback::Sound);
}

void ButtonFeedback::Start() {
    auto* button = GetComponent<engine::ui::Button>();
    if (!button) {
        engine::Log::Warning("ButtonFeedback on '" + gameObject()->name() + "' has no Button beside it");
        return;
    }
    // The switch is read once here, so a later change does not affect a button that has already
    // started.
    if (UseHaptic && FeedbackSwitches::HapticButtons()) {
        hapticListener_ = button->onClick.AddListener([] {
            if (HapticManager* haptics = HapticManager::Instance())
                haptics->Vibrate(engine::HapticType::SoftImpact);
        });
    }
    if (UseSounds && FeedbackSwitches::UseSounds()) {
        // Copied so that the listener does not depend on this component; the sound is fixed from
        // here on.
        const SoundType sound = Sound;
        soundListener_ = button->onClick.AddListener([sound] {
            if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sound, 5.0f);
        });
    }
}

void ButtonFeedback::OnDestroy() {
    auto* button = GetComponent<engine::ui::Button>();
    if (!button) return;
    // An id of 0 means Start added no such listener.
    if (hapticListener_) button->onClick.RemoveListener(hapticListener_);
    if (soundListener_) button->onClick.RemoveListener(soundListener_);
}

}  // namespace drapa
